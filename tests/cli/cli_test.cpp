// tarnwell-convert run as a user runs it: the real program, files in a temporary
// folder, and the written PDF checked by real readers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "gif_fixtures.h"
#include "pdf_probe.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace ts = tarnwell::test_support;
namespace support = tarnwell::test_support;

const std::string kConvert = TARNWELL_CONVERT_PATH;

class ConvertProgram : public ::testing::Test {
 protected:
  support::TProcessResult Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), kConvert);
    return support::RunProcess(arguments, folder.Path().string());
  }

  std::string Gif(const std::string& name, const ts::GifImage& image) {
    const std::string path = folder.File(name);
    fs::create_directories(fs::path(path).parent_path());
    ts::WriteGif(path, image);
    return path;
  }

  // The names in the temp folder, to show that nothing was left behind.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  support::TTempFolder folder;
  const std::string output = folder.File("out.pdf");
};

TEST_F(ConvertProgram, ConvertsFilesAndFoldersInTheGivenOrder) {
  // The folder contributes its own visible GIF files sorted by name, in its place.
  const ts::GifImage a = ts::SingleFrame(11, 7, 1);
  const ts::GifImage b = ts::SingleFrame(13, 7, 2);
  const ts::GifImage first = ts::SingleFrame(17, 9, 3);
  const ts::GifImage last = ts::MixedAnimation();
  Gif("pics/b.gif", b);
  Gif("pics/A.GIF", a);
  Gif("pics/.hidden.gif", ts::SingleFrame(5, 5, 4));
  Gif("pics/sub/deep.gif", ts::SingleFrame(5, 5, 5));
  const std::string firstPath = Gif("first.gif", first);
  const std::string lastPath = Gif("last.gif", last);

  const support::TProcessResult result =
      Run({"--output", output, "--title", "T", firstPath, folder.File("pics"), lastPath});

  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_TRUE(result.Out.empty());
  const std::vector<support::RgbImage> expected = {
      ts::ExpectedPage(first, 0), ts::ExpectedPage(a, 0), ts::ExpectedPage(b, 0),
      ts::ExpectedPage(last, 0),  ts::ExpectedPage(last, 1), ts::ExpectedPage(last, 2)};
  EXPECT_EQ(support::RenderPages(output), expected);
  EXPECT_EQ(support::RenderPagesMuPdf(output), expected);
  EXPECT_EQ(support::ImageObjects(output), expected);
  EXPECT_TRUE(support::QpdfCheckClean(output));
  EXPECT_EQ(support::PdfInfoEntry(output, "Creator"), "Tarnwell");
  // stderr is a pipe here: plain progress lines, one per frame.
  EXPECT_NE(result.Err.find("[ 25%] " + firstPath + "\n"), std::string::npos) << result.Err;
  EXPECT_NE(result.Err.find("[100%] " + lastPath + " - Page 2 of 3\n"), std::string::npos)
      << result.Err;
  EXPECT_NE(result.Err.find("Writing PDF document...\n"), std::string::npos);
}

TEST_F(ConvertProgram, QuietShowsNothingAndThumbnailsSetThePageMode) {
  const std::string gif = Gif("a.gif", ts::SingleFrame(8, 8, 1));
  const support::TProcessResult result = Run({"--quiet", "--thumbnails", "--output", output, gif});
  ASSERT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Out, "");
  EXPECT_NE(support::ReadFileBytes(output).find("/PageMode /UseThumbs"), std::string::npos);
}

TEST_F(ConvertProgram, ReplacesAnExistingFileOnlyWithForce) {
  const std::string gif = Gif("a.gif", ts::SingleFrame(8, 8, 1));
  ts::WriteBytes(output, {'o', 'l', 'd'});

  const support::TProcessResult refused = Run({"--output", output, gif});
  EXPECT_EQ(refused.ExitCode, 2);
  EXPECT_NE(refused.Err.find("--force"), std::string::npos);
  EXPECT_EQ(support::ReadFileBytes(output), "old");

  const support::TProcessResult forced = Run({"--force", "--output", output, gif});
  EXPECT_EQ(forced.ExitCode, 0) << forced.Err;
  EXPECT_TRUE(support::QpdfCheckClean(output));
}

// Inputs that are passed over or fail, each given before a good file.
struct PartialCase {
  const char* Name;
  std::vector<std::string> Inputs;  // made by ConvertPartial::Input
  int ExitCode;
  // Messages expected on stderr; "%" stands for the temp folder.
  std::vector<std::string> Messages;
  std::vector<std::string> Choices = {};  // --as-shown, --palette
};

void PrintTo(const PartialCase& partial, std::ostream* out) { *out << partial.Name; }

class ConvertPartial : public ConvertProgram, public ::testing::WithParamInterface<PartialCase> {
 protected:
  // Makes the input of that name in the temp folder: a text file, a folder, a file
  // that only claims to be a GIF, a GIF whose frame is too large to convert, one of
  // tiny frames on a screen too large to show them on, or a GIF cut short inside its
  // image data.
  std::string Input(const std::string& name) {
    if (name == "empty") {
      fs::create_directory(folder.Path() / name);
    } else if (name == "huge.gif") {
      ts::GifImage huge = ts::SingleFrame(16, 16, 6);
      huge.ScreenWidth = huge.Frames[0].Width = 17000;
      huge.ScreenHeight = huge.Frames[0].Height = 17000;
      Gif(name, huge);
    } else if (name == "screen.gif") {
      ts::GifImage screen = ts::NoisyAnimation(2, 3, 2, 8);
      screen.ScreenWidth = screen.ScreenHeight = 65535;
      Gif(name, screen);
    } else if (name == "cut.gif") {
      std::vector<std::uint8_t> bytes = ts::EncodeGif(ts::NoisyAnimation(2, 40, 40, 5));
      bytes.resize(bytes.size() / 2);
      ts::WriteBytes(folder.File(name), bytes);
    } else {
      ts::WriteBytes(folder.File(name), {'n', 'o', 't', ' ', 'a', ' ', 'g', 'i', 'f'});
    }
    return folder.File(name);
  }
};

// The file is written in every case; exit 3 says that not every frame of the given
// GIF files became a page. Inputs skipped by their name were never taken.
TEST_P(ConvertPartial, WritesTheFileAndTheExitStatusSaysWhetherItIsWhole) {
  const ts::GifImage good = ts::SingleFrame(9, 9, 1);
  std::vector<std::string> arguments = {"--quiet", "-o", output};
  arguments.insert(arguments.end(), GetParam().Choices.begin(), GetParam().Choices.end());
  for (const std::string& name : GetParam().Inputs) {
    arguments.push_back(Input(name));
  }
  arguments.push_back(Gif("good.gif", good));

  const support::TProcessResult result = Run(arguments);

  EXPECT_EQ(result.ExitCode, GetParam().ExitCode) << result.Err;
  for (std::string message : GetParam().Messages) {
    if (const std::size_t at = message.find('%'); at != std::string::npos) {
      message.replace(at, 1, folder.Path().string());
    }
    EXPECT_NE(result.Err.find(message), std::string::npos) << message << " in " << result.Err;
  }
  EXPECT_EQ(support::RenderPages(output).back(), ts::ExpectedPage(good, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ConvertPartial,
    ::testing::Values(
        PartialCase{"SkippedByName",
                    {"notes.txt", "empty"},
                    0,
                    {"tarnwell-convert: skipping %/notes.txt", "no GIF images in folder %/empty"}},
        PartialCase{"UnreadableFile",
                    {"fake.gif"},
                    3,
                    {"tarnwell-convert: %/fake.gif: not a readable GIF image",
                     "tarnwell-convert: not every frame became a page: 0 frames failed, 1 file not read"}},
        // What the image library said about the file comes once, after the warning.
        PartialCase{"CutShortFile",
                    {"cut.gif"},
                    3,
                    {"tarnwell-convert: %/cut.gif: not a readable GIF image",
                     "tarnwell-convert: %/cut.gif: the image library reported: GIF: "}},
        // The message is a sentence about the frame and the file.
        PartialCase{"FrameError",
                    {"huge.gif"},
                    3,
                    {"tarnwell-convert: Frame 1 of %/huge.gif is too large",
                     "tarnwell-convert: not every frame became a page: 1 frame failed, 0 files not read"}},
        // Shown on their screen, tiny frames take its size: refused as large frames are.
        PartialCase{"HugeScreenAsShown",
                    {"screen.gif"},
                    3,
                    {"tarnwell-convert: Frame 1 of %/screen.gif is too large (65535 x 65535 pixels)\n",
                     "tarnwell-convert: Frame 2 of %/screen.gif is too large (65535 x 65535 pixels)\n",
                     "tarnwell-convert: not every frame became a page: 2 frames failed, 0 files not read"},
                    {"--as-shown", "--palette"}},
        PartialCase{"HugeScreenAsStored", {"screen.gif"}, 0, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Under the C locale the bytes typed still come from a terminal, which sends UTF-8:
// the title must read as typed.
TEST_F(ConvertProgram, TitleTypedUnderTheCLocaleKeepsItsCharacters) {
  const std::string gif = Gif("a.gif", ts::SingleFrame(8, 8, 1));
  const support::TProcessResult result = support::RunProcess(
      {"env", "LC_ALL=C", kConvert, "--quiet", "--title", "Grüße €", "--output", output, gif},
      folder.Path().string());
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(support::PdfInfoEntry(output, "Title"), "Grüße €");
}

// --open hands the written file to the desktop's viewer: here a stand-in xdg-open
// on PATH that records its argument.
TEST_F(ConvertProgram, OpenHandsTheWrittenFileToXdgOpen) {
  const std::string gif = Gif("a.gif", ts::SingleFrame(8, 8, 1));
  const fs::path bin = folder.Path() / "bin";
  fs::create_directory(bin);
  const std::string record = folder.File("opened");
  ts::WriteBytes(bin / "xdg-open",
                 [&] {
                   const std::string script = "#!/bin/sh\nprintf '%s' \"$1\" > '" + record +
                                              ".tmp' && mv '" + record + ".tmp' '" + record +
                                              "'\n";
                   return std::vector<std::uint8_t>(script.begin(), script.end());
                 }());
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const char* path = ::getenv("PATH");

  const support::TProcessResult opened = support::RunProcess(
      {"env", "PATH=" + bin.string() + ":" + (path != nullptr ? path : ""), kConvert, "--quiet",
       "--force", "--open", "--output", output, gif},
      folder.Path().string());
  ASSERT_EQ(opened.ExitCode, 0) << opened.Err;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(support::ReadFileBytes(record), output);
}

struct UsageCase {
  const char* Name;
  std::vector<std::string> Arguments;
  const char* Message;
};

void PrintTo(const UsageCase& usage, std::ostream* out) { *out << usage.Name; }

class ConvertUsage : public ConvertProgram, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ConvertUsage, ExitsWithTwoAndWritesNothing) {
  fs::create_directory(folder.Path() / "nothing");
  const support::TProcessResult result = Run(GetParam().Arguments);
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_NE(result.Err.find(GetParam().Message), std::string::npos) << result.Err;
  EXPECT_FALSE(fs::exists(output));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ConvertUsage,
    ::testing::Values(
        UsageCase{"NoArguments", {}, "Try 'tarnwell-convert --help'"},
        UsageCase{"NoInput", {"--output", "out.pdf"}, "no input"},
        UsageCase{"NoOutput", {"a.gif"}, "no output"},
        UsageCase{"UnknownOption", {"--output", "out.pdf", "--fast", "a.gif"}, "unknown option --fast"},
        UsageCase{"MissingInput", {"--output", "out.pdf", "missing.gif"}, "missing.gif: no such"},
        UsageCase{"NoGifAnywhere", {"--output", "out.pdf", "nothing"},
                  "Could not found any GIF images!"},
        UsageCase{"OutputIsAFolder", {"--force", "-o", "nothing", "missing.gif"},
                  "tarnwell-convert: nothing: is a folder"},
        UsageCase{"ShortOutputWithoutValue", {"a.gif", "-o"}, "option -o needs a value"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ConvertProgram, HelpAndVersion) {
  const support::TProcessResult help = Run({"-h"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_EQ(help.Out.rfind("Usage: tarnwell-convert --output OUT.pdf", 0), 0U);
  for (const char* line : {"  -o, --output OUT.pdf  ", "  -h, --help  ", "  --as-shown  ", "  --palette  ",
                           "  3    written, but not every frame"}) {
    EXPECT_NE(help.Out.find(line), std::string::npos) << line;
  }
  const support::TProcessResult version = Run({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out.rfind("tarnwell-convert (Tarnwell) ", 0), 0U) << version.Out;
}

// Ctrl+C after the first progress line: the first file's frames finish, nothing is
// written, and an existing output stays as it was.
TEST_F(ConvertProgram, InterruptStopsWithoutWriting) {
  std::vector<std::string> arguments = {kConvert, "--force", "--output", output};
  // A long first file, so the signal surely lands while its frames are converted.
  for (int i = 0; i < 3; ++i) {
    const int frames = i == 0 ? 150 : 2;
    arguments.push_back(Gif("anim" + std::to_string(i) + ".gif",
                            ts::NoisyAnimation(frames, 160, 120, static_cast<unsigned>(i))));
  }
  ts::WriteBytes(output, {'k', 'e', 'e', 'p'});

  support::TChildProcess child(arguments, folder.Path().string());
  ASSERT_TRUE(child.WaitForErrLine("anim0.gif - Page 1 of 150", std::chrono::seconds(60)));
  child.SendSignal(SIGINT);
  const support::TProcessResult result = child.Wait();

  EXPECT_EQ(result.ExitCode, 130) << result.Err;
  EXPECT_NE(result.Err.find("anim0.gif - Page 150 of 150"), std::string::npos);
  EXPECT_EQ(result.Err.find("anim1.gif"), std::string::npos) << "no later file was started";
  EXPECT_EQ(result.Err.find("Writing PDF document..."), std::string::npos);
  EXPECT_EQ(support::ReadFileBytes(output), "keep");
}

// A save that fails part-way (here: the file size limit stops the write) reports
// the error, exits 1 and leaves the existing file and the folder as they were.
TEST_F(ConvertProgram, AFailedSaveKeepsTheExistingFile) {
  const std::string gif = Gif("noisy.gif", ts::NoisyAnimation(2, 200, 200, 3));
  ts::WriteBytes(output, std::vector<std::uint8_t>(100, 'k'));
  const std::set<std::string> before = Names();

  // bash keeps SIGXFSZ ignored across exec, so the write fails with EFBIG instead
  // of the signal ending the program.
  const support::TProcessResult result = support::RunProcess(
      {"bash", "-c", "trap '' XFSZ; ulimit -f 8; exec \"$@\"", "bash", kConvert, "--force",
       "--output", output, gif},
      folder.Path().string());

  EXPECT_EQ(result.ExitCode, 1) << result.Err;
  EXPECT_NE(result.Err.find("tarnwell-convert: Error on PDF file creation! cannot write " +
                            output + ": " + std::strerror(EFBIG) + "\n"),
            std::string::npos)
      << result.Err;
  EXPECT_EQ(support::ReadFileBytes(output), std::string(100, 'k'));
  EXPECT_EQ(Names(), before);
}

TEST_F(ConvertProgram, ASaveIntoAMissingFolderNamesIt) {
  const std::string gif = Gif("a.gif", ts::SingleFrame(8, 8, 1));
  const std::string target = folder.File("missing/out.pdf");
  const support::TProcessResult result = Run({"--quiet", "--output", target, gif});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Err.find("Error on PDF file creation! cannot create a file in folder " +
                            folder.File("missing") + ": " + std::strerror(ENOENT)),
            std::string::npos)
      << result.Err;
}

// A name of 254 bytes is valid; the temporary file beside it must not need more.
TEST_F(ConvertProgram, AnOutputNameNearTheLengthLimitIsWritten) {
  const std::string gif = Gif("a.gif", ts::SingleFrame(8, 8, 1));
  const std::string target = folder.File(std::string(250, 'n') + ".pdf");
  const support::TProcessResult result = Run({"--quiet", "--output", target, gif});
  EXPECT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_TRUE(support::QpdfCheckClean(target));
  EXPECT_EQ(Names(), (std::set<std::string>{"a.gif", std::string(250, 'n') + ".pdf"}));
}

// Ctrl+C while "Writing PDF document..." is shown. The save waits at a FIFO the test
// holds (TARNWELL_CONVERT_TEST_SAVE_GATE) once its temporary file exists, so the
// signal surely lands during the save.
class ConvertInterruptedSave : public ConvertProgram {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    ts::WriteBytes(output, {'k', 'e', 'e', 'p'});
    const std::string gif = Gif("a.gif", ts::NoisyAnimation(2, 40, 30, 1));
    child = std::make_unique<support::TChildProcess>(
        std::vector<std::string>{"env", "TARNWELL_CONVERT_TEST_SAVE_GATE=" + gate, kConvert,
                                 "--force", "--output", output, gif},
        folder.Path().string());
    ASSERT_TRUE(child->WaitForErrLine("Writing PDF document...", std::chrono::seconds(60)));
    ASSERT_TRUE(WaitUntil([this] { return Names().size() == 4; }))
        << "the temporary file appears beside out.pdf";
  }

  // Polls `done` until it holds, for at most 30 seconds.
  template <typename Condition>
  static bool WaitUntil(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // Lets the waiting save go on: opens the FIFO for writing (possible once the
  // program has opened it for reading) and closes it.
  bool OpenGate() {
    int fd = -1;
    WaitUntil([&] { return (fd = ::open(gate.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; });
    return fd >= 0 && ::close(fd) == 0;
  }

  // Whether a signal sent to the program waits to be delivered.
  bool Pending(int signal) const {
    std::ifstream status("/proc/" + std::to_string(child->Pid()) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("ShdPnd:", 0) == 0) {
        return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
      }
    }
    return false;
  }

  const std::string gate = folder.File("gate");
  std::unique_ptr<support::TChildProcess> child;
};

TEST_F(ConvertInterruptedSave, CtrlCStopsTheSaveAndKeepsTheOutput) {
  child->SendSignal(SIGINT);
  ASSERT_TRUE(OpenGate());
  const support::TProcessResult result = child->Wait();

  EXPECT_EQ(result.ExitCode, 130) << result.Err;
  EXPECT_NE(result.Err.find("Stopped: nothing was written."), std::string::npos) << result.Err;
  EXPECT_EQ(support::ReadFileBytes(output), "keep");
  EXPECT_EQ(Names(), (std::set<std::string>{"a.gif", "gate", "out.pdf"}));
}

TEST_F(ConvertInterruptedSave, ASecondCtrlCEndsAtOnceAndLeavesNoTemporaryFile) {
  child->SendSignal(SIGINT);
  // The second Ctrl+C must come after the first was taken, not merge with it.
  ASSERT_TRUE(WaitUntil([this] { return !Pending(SIGINT); }));
  child->SendSignal(SIGINT);
  const support::TProcessResult result = child->Wait();  // the gate stays shut

  EXPECT_EQ(result.Signal, SIGINT) << result.Err;
  EXPECT_EQ(support::ReadFileBytes(output), "keep");
  EXPECT_EQ(Names(), (std::set<std::string>{"a.gif", "gate", "out.pdf"}));
}

}  // namespace
