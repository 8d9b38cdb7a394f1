// A second start beside a running copy of the real window program: refused with
// the warning while that copy runs, accepted once it has ended or crashed.
#include "app/single_instance_check.h"

#include "ui/toolkit/message_box.h"

#include "child_process.h"
#include "temp_folder.h"

#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tarnwell::app {
namespace {

using test_support::TChildProcess;
using test_support::TTempFolder;
using namespace std::chrono_literals;

// True when process `pid` holds an flock on the file with inode `inode`, as the
// kernel lists it in /proc/locks ("1: FLOCK ADVISORY WRITE <pid> <dev>:<inode> 0 EOF").
bool HoldsLock(pid_t pid, ino_t inode) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string id, kind, mode, access, holder, file;
    fields >> id >> kind >> mode >> access >> holder >> file;
    if (kind == "FLOCK" && holder == std::to_string(pid) &&
        file.substr(file.rfind(':') + 1) == std::to_string(inode)) {
      return true;
    }
  }
  return false;
}

struct TEnding {
  const char* Name;
  std::vector<std::string> Options;  // for the first copy
  int Signal;                        // ends it, or 0 when it ends by itself
};

void PrintTo(const TEnding& e, std::ostream* os) { *os << e.Name; }

class SecondStart : public ::testing::TestWithParam<TEnding> {
 protected:
  void SetUp() override {
    // A runtime folder of the test's own: no other test, and no copy the user has
    // open, shares the guard.
    ::setenv("XDG_RUNTIME_DIR", runtime_.Path().c_str(), 1);
    ui::SetMessageResponder([this](const ui::TMessageRequest& request) {
      messages_.push_back(request);
      return ui::TAnswer::Ok;
    });
  }
  void TearDown() override { ui::SetMessageResponder({}); }

  TTempFolder runtime_;
  std::vector<ui::TMessageRequest> messages_;
};

TEST_P(SecondStart, RefusedWhileTheFirstCopyRunsAcceptedAfterIt) {
  const TEnding& ending = GetParam();
  std::vector<std::string> argv{TARNWELL_WINDOW_PROGRAM};
  argv.insert(argv.end(), ending.Options.begin(), ending.Options.end());
  TChildProcess first(argv, runtime_.Path().string());

  const std::string lock = platform::TSingleInstance::LockFilePath(kInstanceName);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        struct stat info {};
        return ::stat(lock.c_str(), &info) == 0 && HoldsLock(first.Pid(), info.st_ino);
      },
      60000))
      << "the first copy never took the guard";

  EXPECT_EQ(ClaimSingleInstance(), nullptr);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].Text, QStringLiteral("An instance of Tarnwell is already running!"));
  EXPECT_EQ(messages_[0].Kind, ui::TMessageKind::Warning);
  EXPECT_EQ(messages_[0].Buttons, ui::TButtons::Ok);
  EXPECT_EQ(messages_[0].Placement, ui::TPlacement::CenterOnScreen);

  if (ending.Signal != 0) {
    first.SendSignal(ending.Signal);
  }
  const auto result = first.Wait(60s);
  EXPECT_EQ(result.Signal, ending.Signal);
  if (ending.Signal == 0) {
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
  }
  EXPECT_NE(ClaimSingleInstance(), nullptr);
  EXPECT_EQ(messages_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Window, SecondStart,
    ::testing::Values(TEnding{"FirstClosedItself", {"--screenshot", "window.png"}, 0},
                      TEnding{"FirstCrashed", {}, SIGKILL}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tarnwell::app
