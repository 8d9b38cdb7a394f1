// The real window program ended from outside its window: by a termination signal
// while it is idle, or while "Writing PDF document..." is shown, and by its X
// server going away (the display of an ending desktop session). A hand loaded into
// the program (window_driver.cpp) starts the conversion as a person would; the save
// then waits at a FIFO the test holds (TARNWELL_WINDOW_TEST_SAVE_GATE) once its
// temporary file exists, so the end surely comes during the save.
#include "child_process.h"
#include "gif_fixtures.h"
#include "temp_folder.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace ts = tarnwell::test_support;
using namespace std::chrono_literals;

using tarnwell::test_support::WaitUntil;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class WindowProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkfifo(gate_.c_str(), 0600), 0);
    ts::WriteBytes(output_, {'k', 'e', 'e', 'p'});
    ts::WriteGif(gif_, ts::NoisyAnimation(2, 40, 30, 1));
  }

  // The address sanitizer's options for the program (when it is built with it):
  // the tests' own, then the hand's (it comes before the sanitizer's runtime), then
  // `more`, which wins over them.
  static std::string AsanOptions(const char* more = nullptr) {
    std::string options;
    if (const char* own = std::getenv("ASAN_OPTIONS")) {
      options.append(own).append(":");
    }
    options.append("verify_asan_link_order=0");
    if (more != nullptr) {
      options.append(":").append(more);
    }
    return options;
  }

  // Starts the window program with the hand loaded and `variables` added to its
  // environment (a variable named twice takes the later value), listing the GIF
  // file when it is to convert. No core file (SIGQUIT's default) may land anywhere.
  void Start(const std::vector<std::string>& variables, bool convert) {
    std::vector<std::string> argv{"bash",
                                  "-c",
                                  "ulimit -c 0 && exec \"$@\"",
                                  "bash",
                                  "env",
                                  "LD_PRELOAD=" TARNWELL_WINDOW_DRIVER,
                                  "ASAN_OPTIONS=" + AsanOptions(),
                                  "XDG_RUNTIME_DIR=" + runtime_.Path().string(),
                                  "XDG_CONFIG_HOME=" + config_.Path().string(),
                                  "TARNWELL_WINDOW_TEST_SAVE_GATE=" + gate_};
    argv.insert(argv.end(), variables.begin(), variables.end());
    argv.push_back(TARNWELL_WINDOW_PROGRAM);
    if (convert) {
      argv.push_back(gif_);
    }
    program_ = std::make_unique<ts::TChildProcess>(argv, folder_.Path().string());
  }

  // Starts the program converting into the existing output, and waits until its
  // save waits at the gate.
  void StartSaving(std::vector<std::string> variables = {}) {
    variables.push_back("TARNWELL_DRIVER_OUTPUT=" + output_);
    Start(variables, true);
    ASSERT_TRUE(program_->WaitForErrLine("window driver: replacing the file", 60s));
    ASSERT_TRUE(WaitUntil([this] { return Names(folder_.Path()).size() == 4; }))
        << "the temporary file appears beside out.pdf";
  }

  // Whether a signal sent to the program waits to be taken by one of its threads.
  // Once it is taken, its handler has run or is running on that thread (the stop
  // flag is the handler's first write). A program the signal ended is not waiting.
  bool Pending(int signal) const {
    std::ifstream status("/proc/" + std::to_string(program_->Pid()) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("State:", 0) == 0 && line.find_first_of("ZX") != std::string::npos) {
        return false;
      }
      if (line.rfind("ShdPnd:", 0) == 0) {
        return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
      }
    }
    return false;
  }

  // Lets the waiting save go on: opens the FIFO for writing (possible once the
  // program has opened it for reading) and closes it.
  bool OpenGate() const {
    int fd = -1;
    const bool opened =
        WaitUntil([&] { return (fd = ::open(gate_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; });
    return opened && ::close(fd) == 0;
  }

  // What the folder holds once the program has gone: the input, the gate and the
  // output, nothing more.
  void ExpectOutputKeptAndNothingLeft() const {
    EXPECT_EQ(ts::ReadFileBytes(output_), "keep");
    EXPECT_EQ(Names(folder_.Path()), (std::set<std::string>{"a.gif", "gate", "out.pdf"}));
  }

  // The settings the window remembers are written as it closes.
  bool SettingsWritten() const { return fs::exists(config_.Path() / "Velmora" / "Tarnwell.ini"); }

  ts::TTempFolder folder_;
  ts::TTempFolder runtime_;
  ts::TTempFolder config_;
  const std::string gif_ = folder_.File("a.gif");
  const std::string output_ = folder_.File("out.pdf");
  const std::string gate_ = folder_.File("gate");
  std::unique_ptr<ts::TChildProcess> program_;
};

TEST_F(WindowProgram, ASignalWhileIdleClosesTheWindow) {
  Start({}, false);
  ASSERT_TRUE(program_->WaitForErrLine("window driver: the window is shown", 60s));
  program_->SendSignal(SIGTERM);
  const ts::TProcessResult result = program_->Wait();

  EXPECT_EQ(result.ExitCode, 128 + SIGTERM) << result.Err;
  EXPECT_TRUE(SettingsWritten());
}

class WindowSignalledSave : public WindowProgram, public ::testing::WithParamInterface<int> {};

TEST_P(WindowSignalledSave, StopsTheSaveClosesTheWindowAndKeepsTheOutput) {
  StartSaving();
  program_->SendSignal(GetParam());
  // Taken, so the save's next poll sees it.
  ASSERT_TRUE(WaitUntil([this] { return !Pending(GetParam()); }));
  ASSERT_TRUE(OpenGate());
  const ts::TProcessResult result = program_->Wait();

  EXPECT_EQ(result.ExitCode, 128 + GetParam()) << result.Err;
  ExpectOutputKeptAndNothingLeft();
  EXPECT_TRUE(SettingsWritten());
}

TEST_P(WindowSignalledSave, ASecondSignalEndsAtOnceAndLeavesNoTemporaryFile) {
  StartSaving();
  program_->SendSignal(GetParam());
  // The second signal must come after the first was taken, not merge with it.
  ASSERT_TRUE(WaitUntil([this] { return !Pending(GetParam()); }));
  program_->SendSignal(GetParam());
  const ts::TProcessResult result = program_->Wait();  // the gate stays shut

  EXPECT_EQ(result.Signal, GetParam()) << result.Err;
  ExpectOutputKeptAndNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowSignalledSave, ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// Qt's X11 platform ends the program with exit(1) as soon as it finds its X
// server gone, from inside the event loop, with the save still waiting.
TEST_F(WindowProgram, TheXServerGoingAwayDuringTheSaveLeavesNoTemporaryFile) {
  const ts::TTempFolder xFolder;
  const std::string displayFile = xFolder.File("display");
  // Xvfb picks a free display and writes its number to descriptor 3.
  ts::TChildProcess xServer({"bash", "-c", "exec Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>\"$0\"",
                             displayFile});
  std::string display;
  ASSERT_TRUE(WaitUntil([&] {
    std::ifstream(displayFile) >> display;
    return !display.empty();
  })) << "Xvfb did not start";

  // libxkbcommon-x11 bounds its strndup() by a length in a buffer with no NUL after
  // it, which strict string checks take for an overflow.
  StartSaving({"QT_QPA_PLATFORM=xcb", "DISPLAY=:" + display,
               "ASAN_OPTIONS=" + AsanOptions("strict_string_checks=0")});
  xServer.SendSignal(SIGTERM);
  const ts::TProcessResult result = program_->Wait();  // the gate stays shut

  EXPECT_EQ(result.ExitCode, 1) << result.Err;
  EXPECT_NE(result.Err.find("The X11 connection broke"), std::string::npos) << result.Err;
  ExpectOutputKeptAndNothingLeft();
}

}  // namespace
