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
#include <vector>

#include "child_process.h"
#include "convert_program.h"
#include "gif_fixtures.h"
#include "pdf_probe.h"
#include "temp_folder.h"
#include "wait_until.h"

namespace {

namespace fs = std::filesystem;
namespace ts = tarnwell::test_support;
namespace support = tarnwell::test_support;

using tarnwell::test_support::kConvert;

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

// A folder's files come in natural order: img2 before img10, letters without case.
TEST_F(ConvertProgram, AFolderGivesItsNumberedFilesInNumberOrder) {
  for (int number = 12; number >= 1; --number) {
    const std::string name = (number % 3 == 0 ? "IMG" : "img") + std::to_string(number) + ".gif";
    Gif("pics/" + name, ts::SingleFrame(number, 1, static_cast<unsigned>(number)));
  }

  const support::TProcessResult result = Run({"--output", output, folder.File("pics")});

  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  std::vector<double> widths;
  for (const support::TPageSize& size : support::PageSizes(output)) {
    widths.push_back(size.Width);
  }
  EXPECT_EQ(widths, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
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

// Inputs that are passed over, fail or are damaged, each given before a good file.
struct PartialCase {
  const char* Name;
  std::vector<std::string> Inputs;  // made by ConvertPartial::Input
  int ExitCode;
  // Messages expected on stderr, in this order; "%" stands for the temp folder.
  std::vector<std::string> Messages;
  std::vector<std::string> Choices = {};  // --as-shown, --palette
};

void PrintTo(const PartialCase& partial, std::ostream* out) { *out << partial.Name; }

class ConvertPartial : public ConvertProgram, public ::testing::WithParamInterface<PartialCase> {
 protected:
  // Makes the input of that name in the temp folder: a text file, a folder, a file
  // that only claims to be a GIF, a PNG named .gif, a GIF whose frame is too large
  // to convert, one with a frame of no pixels, one whose frame's data ends early,
  // one cut short inside its image data, one without its trailer, one of tiny
  // frames on a screen too large to show them on.
  std::string Input(const std::string& name) {
    ts::GifImage gif = ts::SingleFrame(16, 16, 6);
    if (name == "empty") {
      fs::create_directory(folder.Path() / name);
    } else if (name == "huge.gif" || name == "zero.gif") {
      gif.ScreenWidth = gif.Frames[0].Width = name == "huge.gif" ? 17000 : 0;
      gif.ScreenHeight = gif.Frames[0].Height = name == "huge.gif" ? 17000 : 0;
      Gif(name, gif);
    } else if (name == "short.gif") {
      gif.Frames[0].Indices.resize(100);
      Gif(name, gif);
    } else if (name == "screen.gif") {
      ts::GifImage screen = ts::NoisyAnimation(2, 3, 2, 8);
      screen.ScreenWidth = screen.ScreenHeight = 65535;
      Gif(name, screen);
    } else if (name == "cut.gif" || name == "no-trailer.gif") {
      std::vector<std::uint8_t> bytes = ts::EncodeGif(ts::NoisyAnimation(2, 40, 40, 5));
      bytes.resize(name == "cut.gif" ? bytes.size() * 3 / 4 : bytes.size() - 1);
      ts::WriteBytes(folder.File(name), bytes);
    } else if (name == "png.gif") {
      const std::string png = "\x89PNG\r\n\x1a\n";  // a PNG signature FreeImage takes as a PNG
      ts::WriteBytes(folder.File(name), std::vector<std::uint8_t>(png.begin(), png.end()));
    } else {
      ts::WriteBytes(folder.File(name), {'n', 'o', 't', ' ', 'a', ' ', 'g', 'i', 'f'});
    }
    return folder.File(name);
  }
};

// The file is written in every case; exit 3 says that not all of the given GIF
// files became whole pages. Inputs skipped by their name were never taken. Each
// bad input is named before the line that sums the run up.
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
  std::size_t from = 0;
  for (std::string message : GetParam().Messages) {
    if (const std::size_t at = message.find('%'); at != std::string::npos) {
      message.replace(at, 1, folder.Path().string());
    }
    const std::size_t at = result.Err.find(message, from);
    EXPECT_NE(at, std::string::npos) << message << " after " << from << " in " << result.Err;
    from = at == std::string::npos ? from : at + message.size();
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
                     "tarnwell-convert: written with problems: 1 file not read\n"}},
        PartialCase{"PictureOfAnotherType",
                    {"png.gif"},
                    3,
                    {"tarnwell-convert: %/png.gif is not a GIF image (it is a PNG image)\n",
                     "tarnwell-convert: written with problems: 1 frame failed\n"}},
        // The file's damage is named once; the library's own words are not repeated.
        PartialCase{"CutShortFile",
                    {"cut.gif"},
                    3,
                    {"tarnwell-convert: %/cut.gif is damaged after frame 1 (the file ends inside frame 2)\n",
                     "tarnwell-convert: written with problems: 1 file damaged\n"}},
        PartialCase{"NoTrailer",
                    {"no-trailer.gif"},
                    3,
                    {"tarnwell-convert: %/no-trailer.gif is damaged after frame 2 (the file ends without its "
                     "trailer)\n",
                     "tarnwell-convert: written with problems: 1 file damaged\n"}},
        // The messages are sentences about the frame and the file.
        PartialCase{"FrameErrors",
                    {"huge.gif", "zero.gif"},
                    3,
                    {"tarnwell-convert: Frame 1 of %/huge.gif is too large (17000 x 17000 pixels)\n",
                     "tarnwell-convert: Frame 1 of %/zero.gif has no pixels (0 x 0)\n",
                     "tarnwell-convert: written with problems: 2 frames failed\n"}},
        PartialCase{"IncompleteFrame",
                    {"short.gif"},
                    3,
                    {"tarnwell-convert: Frame 1 of %/short.gif is incomplete: its image data ends after 100 of 256 "
                     "pixels\n",
                     "tarnwell-convert: written with problems: 1 frame incomplete\n"}},
        // Shown on their screen, tiny frames take its size: refused as large frames are.
        PartialCase{"HugeScreenAsShown",
                    {"screen.gif"},
                    3,
                    {"tarnwell-convert: Frame 1 of %/screen.gif is too large (65535 x 65535 pixels)\n",
                     "tarnwell-convert: Frame 2 of %/screen.gif is too large (65535 x 65535 pixels)\n",
                     "tarnwell-convert: written with problems: 2 frames failed\n"},
                    {"--as-shown", "--palette"}},
        PartialCase{"HugeScreenAsStored", {"screen.gif"}, 0, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// With no page at all nothing is written: the input that gave none is named
// before the save error.
TEST_F(ConvertProgram, AnInputWithoutPagesIsNamedBeforeTheSaveError) {
  const std::string fake = folder.File("fake.gif");
  ts::WriteBytes(fake, {'G', 'I', 'F'});
  const support::TProcessResult result = Run({"--quiet", "-o", output, fake});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Err, "tarnwell-convert: " + fake +
                            ": not a readable GIF image; no page added\n"
                            "tarnwell-convert: Error on PDF file creation! no page was converted\n");
  EXPECT_FALSE(fs::exists(output));
}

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
  EXPECT_TRUE(support::WaitUntil([&] { return fs::exists(record); }));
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
        UsageCase{"ShortOutputWithoutValue", {"a.gif", "-o"}, "option -o needs a value"},
        UsageCase{"FramesBackwards", {"-o", "out.pdf", "--frames", "3-1", "a.gif"},
                  "invalid --frames value \"3-1\": the range 3-1 runs backwards"},
        UsageCase{"FramesZero", {"-o", "out.pdf", "--frames=0", "a.gif"}, "invalid --frames value \"0\""},
        UsageCase{"FramesNotANumber", {"-o", "out.pdf", "--frames", "a", "a.gif"}, "invalid --frames value \"a\""},
        UsageCase{"EveryZero", {"-o", "out.pdf", "--every", "0", "a.gif"}, "invalid --every value \"0\""},
        UsageCase{"EachWithOutput", {"-o", "out.pdf", "--each", "nothing", "a.gif"},
                  "--each \"nothing\" and --output \"out.pdf\" cannot be combined"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ConvertProgram, HelpAndVersion) {
  const support::TProcessResult help = Run({"-h"});
  EXPECT_EQ(help.ExitCode, 0);
  EXPECT_EQ(help.Out.rfind("Usage: tarnwell-convert --output OUT.pdf", 0), 0U);
  for (const char* line : {"  -o, --output OUT.pdf  ", "  -h, --help  ", "  --as-shown  ", "  --palette  ",
                           "  --pdfa  ", "  3    written with problems", "  --each FOLDER  ", "  --frames LIST  ",
                           "  --every N  ", "  --first  ", "  --skip-repeats  ", "  --slideshow  ", "  --no-date  ",
                           "  --verify  ", "  4    written, but reading it back", "SOURCE_DATE_EPOCH"}) {
    EXPECT_NE(help.Out.find(line), std::string::npos) << line;
  }
  const support::TProcessResult version = Run({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Out.rfind("tarnwell-convert (Tarnwell) ", 0), 0U) << version.Out;
}

// Ctrl+C after the first progress line: the stop takes effect before the next
// frame, nothing is written, and an existing output stays as it was.
TEST_F(ConvertProgram, InterruptStopsWithoutWriting) {
  std::vector<std::string> arguments = {kConvert, "--force", "--output", output};
  // A long first file, so the signal surely lands while its frames are converted,
  // long before its last.
  for (int i = 0; i < 3; ++i) {
    const int frames = i == 0 ? 150 : 2;
    arguments.push_back(Gif("anim" + std::to_string(i) + ".gif",
                            ts::NoisyAnimation(frames, 320, 240, static_cast<unsigned>(i))));
  }
  ts::WriteBytes(output, {'k', 'e', 'e', 'p'});

  support::TChildProcess child(arguments, folder.Path().string());
  ASSERT_TRUE(child.WaitForErrLine("anim0.gif - Page 1 of 150", std::chrono::seconds(60)));
  child.SendSignal(SIGINT);
  const support::TProcessResult result = child.Wait();

  EXPECT_EQ(result.ExitCode, 130) << result.Err;
  EXPECT_EQ(result.Err.find("anim0.gif - Page 150 of 150"), std::string::npos) << "the file's frames went on";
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

// A termination signal while "Writing PDF document..." is shown: Ctrl+C, and the
// signals a closed terminal, a logout or a kill send. The save waits at a FIFO the
// test holds (TARNWELL_CONVERT_TEST_SAVE_GATE) once its temporary file exists, so
// the signal surely lands during the save.
class ConvertSignalledSave : public ConvertProgram, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    ts::WriteBytes(output, {'k', 'e', 'e', 'p'});
    const std::string gif = Gif("a.gif", ts::NoisyAnimation(2, 40, 30, 1));
    // No core file (SIGQUIT's default) may land in the folder.
    child = std::make_unique<support::TChildProcess>(
        std::vector<std::string>{"bash", "-c", "ulimit -c 0 && exec \"$@\"", "bash", "env",
                                 "TARNWELL_CONVERT_TEST_SAVE_GATE=" + gate, kConvert, "--force",
                                 "--output", output, gif},
        folder.Path().string());
    ASSERT_TRUE(child->WaitForErrLine("Writing PDF document...", std::chrono::seconds(60)));
    ASSERT_TRUE(support::WaitUntil([this] { return Names().size() == 4; }))
        << "the temporary file appears beside out.pdf";
  }

  // Lets the waiting save go on: opens the FIFO for writing (possible once the
  // program has opened it for reading) and closes it.
  bool OpenGate() {
    int fd = -1;
    const bool opened =
        support::WaitUntil([&] { return (fd = ::open(gate.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; });
    return opened && ::close(fd) == 0;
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

TEST_P(ConvertSignalledSave, StopsTheSaveAndKeepsTheOutput) {
  child->SendSignal(GetParam());
  ASSERT_TRUE(OpenGate());
  const support::TProcessResult result = child->Wait();

  EXPECT_EQ(result.ExitCode, 128 + GetParam()) << result.Err;
  EXPECT_NE(result.Err.find("Stopped: nothing was written."), std::string::npos) << result.Err;
  EXPECT_EQ(support::ReadFileBytes(output), "keep");
  EXPECT_EQ(Names(), (std::set<std::string>{"a.gif", "gate", "out.pdf"}));
}

TEST_P(ConvertSignalledSave, ASecondSignalEndsAtOnceAndLeavesNoTemporaryFile) {
  child->SendSignal(GetParam());
  // The second signal must come after the first was taken, not merge with it.
  ASSERT_TRUE(support::WaitUntil([this] { return !Pending(GetParam()); }));
  child->SendSignal(GetParam());
  const support::TProcessResult result = child->Wait();  // the gate stays shut

  EXPECT_EQ(result.Signal, GetParam()) << result.Err;
  EXPECT_EQ(support::ReadFileBytes(output), "keep");
  EXPECT_EQ(Names(), (std::set<std::string>{"a.gif", "gate", "out.pdf"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, ConvertSignalledSave,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
