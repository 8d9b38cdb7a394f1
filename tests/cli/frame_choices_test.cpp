// tarnwell-convert's choices of frames, playback, one PDF per GIF, dates and the
// check after writing, run as a user runs them and read back by real readers
// (qpdf's JSON for the presentation entries).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "convert_program.h"
#include "gif_fixtures.h"
#include "pdf_probe.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace ts = tarnwell::test_support;

using tarnwell::test_support::kConvert;
const std::string kCorpus = TARNWELL_FUZZ_CORPUS;

class ConvertFrameChoices : public ::testing::Test {
 protected:
  ts::TProcessResult Run(std::vector<std::string> arguments, const std::vector<std::string>& environment = {}) {
    arguments.insert(arguments.begin(), kConvert);
    if (!environment.empty()) {
      arguments.insert(arguments.begin(), environment.begin(), environment.end());
      arguments.insert(arguments.begin(), "env");
    }
    return ts::RunProcess(arguments, folder.Path().string());
  }

  std::string Gif(const std::string& name, const ts::GifImage& image) {
    const std::string path = folder.File(name);
    fs::create_directories(fs::path(path).parent_path());
    ts::WriteGif(path, image);
    return path;
  }

  // Polls `done` until it holds, for at most 30 seconds.
  template <typename Condition>
  static bool WaitUntil(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // Lets a program waiting at the FIFO `gate` go on: opens it for writing (possible
  // once the program has opened it for reading) and closes it.
  static bool OpenGate(const std::string& gate) {
    int fd = -1;
    WaitUntil([&] { return (fd = ::open(gate.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; });
    return fd >= 0 && ::close(fd) == 0;
  }

  ts::TTempFolder folder;
  const std::string output = folder.File("out.pdf");
};

// A frame of 6 x 4 pixels of one colour of the global table.
ts::GifFrame Flat(std::uint8_t index, int delay) {
  ts::GifFrame frame;
  frame.Width = 6;
  frame.Height = 4;
  frame.Indices.assign(24, index);
  frame.DelayCentiseconds = delay;
  frame.ForceControlExtension = true;
  return frame;
}

// The durations and transitions as qpdf reads them: frames 1 and 2 alike (0 counts
// as 0.1 s), 3 on its own, 4 and 5 alike; the catalog opens full screen, or with
// the thumbnails when they are asked for too.
TEST_F(ConvertFrameChoices, SlideshowEntriesAsQpdfReadsThem) {
  ts::GifImage animation;
  animation.ScreenWidth = 6;
  animation.ScreenHeight = 4;
  animation.GlobalPalette = {{10, 20, 30}, {200, 100, 50}};
  animation.Frames = {Flat(0, 0), Flat(0, 25), Flat(1, 7), Flat(0, 1), Flat(0, 150)};
  const std::string gif = Gif("pause.gif", animation);

  ts::TProcessResult run = Run({"--quiet", "--slideshow", "--skip-repeats", "-o", output, gif});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_TRUE(ts::QpdfCheckClean(output));
  EXPECT_EQ(ts::QpdfPresentation(output),
            (std::vector<std::string>{"PageMode /FullScreen", "Dur 0.35 Trans /Type /Trans /S /R",
                                      "Dur 0.07 Trans /Type /Trans /S /R", "Dur 1.6 Trans /Type /Trans /S /R"}));

  run = Run({"--quiet", "--force", "--slideshow", "--thumbnails", "--frames", "3", "-o", output, gif});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(ts::QpdfPresentation(output),
            (std::vector<std::string>{"PageMode /UseThumbs", "Dur 0.07 Trans /Type /Trans /S /R"}));

  run = Run({"--quiet", "--force", "-o", output, gif});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(ts::QpdfPresentation(output), (std::vector<std::string>{"PageMode -", "Dur - Trans -", "Dur - Trans -",
                                                                    "Dur - Trans -", "Dur - Trans -", "Dur - Trans -"}));
}

// --first, --frames and --every on a folder and a file; a list item past a file's
// last frame names the file once; frames that select nothing anywhere exit 2 and
// leave an existing file as it was.
TEST_F(ConvertFrameChoices, FramesFirstAndEvery) {
  const ts::GifImage mixed = ts::MixedAnimation();
  const ts::GifImage noisy = ts::NoisyAnimation(7, 5, 4, 3);
  const std::string mixedPath = Gif("pics/a.gif", mixed);
  Gif("pics/b.gif", ts::SingleFrame(6, 5, 2));
  const std::string noisyPath = Gif("noisy.gif", noisy);

  ts::TProcessResult run = Run({"--quiet", "--first", "-o", output, folder.File("pics"), noisyPath});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(ts::ImageObjects(output), (std::vector<ts::RgbImage>{ts::ExpectedPage(mixed, 0),
                                                                 ts::ExpectedPage(ts::SingleFrame(6, 5, 2), 0),
                                                                 ts::ExpectedPage(noisy, 0)}));

  run = Run({"--quiet", "--force", "--frames", "2-,9", "--every", "3", "-o", output, mixedPath, noisyPath});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(ts::ImageObjects(output),
            (std::vector<ts::RgbImage>{ts::ExpectedPage(mixed, 1), ts::ExpectedPage(noisy, 1),
                                       ts::ExpectedPage(noisy, 4)}));
  EXPECT_NE(run.Err.find("tarnwell-convert: " + mixedPath + " has 3 frames: 9 of the frames chosen select nothing\n"),
            std::string::npos)
      << run.Err;
  EXPECT_NE(run.Err.find(noisyPath + " has 7 frames: 9 of"), std::string::npos) << run.Err;

  ts::WriteBytes(output, {'k', 'e', 'e', 'p'});
  run = Run({"--quiet", "--force", "--frames", "8-", "-o", output, mixedPath, noisyPath});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_NE(run.Err.find("the frames chosen select no frame of any input; nothing was written"), std::string::npos)
      << run.Err;
  EXPECT_EQ(ts::ReadFileBytes(output), "keep");
}

// SOURCE_DATE_EPOCH fixes both dates, in UTC: two runs give the same bytes.
// --no-date leaves both out. A value that is not a whole number is a usage error
// that names it, and nothing is written.
TEST_F(ConvertFrameChoices, SourceDateEpochAndNoDate) {
  const std::string gif = Gif("a.gif", ts::MixedAnimation());
  const std::string second = folder.File("second.pdf");
  for (const std::string& target : {output, second}) {
    const ts::TProcessResult run = Run({"--quiet", "-o", target, gif}, {"SOURCE_DATE_EPOCH=1700000000", "TZ=Asia/Tokyo"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
  }
  EXPECT_EQ(ts::ReadFileBytes(output), ts::ReadFileBytes(second));
  EXPECT_NE(ts::InfoDictionary(output).find("/CreationDate (D:20231114221320)\n/ModDate (D:20231114221320)"),
            std::string::npos)
      << ts::InfoDictionary(output);

  const ts::TProcessResult undated = Run({"--quiet", "--force", "--no-date", "-o", output, gif});
  ASSERT_EQ(undated.ExitCode, 0) << undated.Err;
  EXPECT_EQ(ts::ReadFileBytes(output).find("(D:"), std::string::npos);
  EXPECT_EQ(ts::PdfInfoEntry(output, "ModDate"), "");
  EXPECT_TRUE(ts::QpdfCheckClean(output));

  const std::string third = folder.File("third.pdf");
  for (const char* value : {"1.5", "yesterday", ""}) {
    const ts::TProcessResult refused = Run({"--quiet", "-o", third, gif}, {std::string("SOURCE_DATE_EPOCH=") + value});
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_NE(refused.Err.find("invalid SOURCE_DATE_EPOCH: \"" + std::string(value) + "\" is not a whole number"),
              std::string::npos)
        << refused.Err;
    EXPECT_FALSE(fs::exists(third));
  }
}

// One PDF per GIF, named after it; names alike from different folders or letter
// case get numbers; an existing PDF needs --force; the exit status is the worst of
// the files'; the usage errors name what is wrong.
TEST_F(ConvertFrameChoices, EachWritesOnePdfPerGif) {
  const std::string pdfs = folder.File("pdfs");
  fs::create_directory(pdfs);
  const ts::GifImage first = ts::SingleFrame(7, 5, 1);
  const ts::GifImage second = ts::SingleFrame(8, 5, 2);
  const ts::GifImage third = ts::MixedAnimation();
  const std::vector<std::string> gifs = {Gif("x/walk.gif", first), Gif("y/walk.gif", second), Gif("y/WALK.GIF", third)};
  std::vector<std::string> arguments = {"--each", pdfs, "--verify"};
  arguments.insert(arguments.end(), gifs.begin(), gifs.end());

  ts::TProcessResult run = Run(arguments);
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(ts::ImageObjects(pdfs + "/walk.pdf"), std::vector<ts::RgbImage>{ts::ExpectedPage(first, 0)});
  EXPECT_EQ(ts::ImageObjects(pdfs + "/walk-2.pdf"), std::vector<ts::RgbImage>{ts::ExpectedPage(second, 0)});
  EXPECT_EQ(ts::ImageObjects(pdfs + "/WALK-3.pdf").size(), 3U);
  for (const char* line : {"Wrote ", "/pdfs/walk-2.pdf (1 page)\n", "/pdfs/WALK-3.pdf: verified: 3 pages, every pixel equal\n",
                           "Wrote 3 files in "}) {
    EXPECT_NE(run.Err.find(line), std::string::npos) << line << "\n" << run.Err;
  }

  // Again: the files exist now.
  run = Run(arguments);
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_NE(run.Err.find(pdfs + "/walk.pdf exists; use --force to replace it"), std::string::npos) << run.Err;
  arguments.insert(arguments.begin(), "--force");
  // A GIF that gives no page writes no PDF of its own; the others are written, and
  // the status is that of the worst: not written.
  const std::string broken = folder.File("broken.gif");
  ts::WriteBytes(broken, {'n', 'o'});
  arguments.push_back(broken);
  run = Run(arguments);
  EXPECT_EQ(run.ExitCode, 1) << run.Err;
  EXPECT_FALSE(fs::exists(pdfs + "/broken.pdf"));
  EXPECT_NE(run.Err.find("Error on PDF file creation! no page was converted: " + pdfs + "/broken.pdf is not written"),
            std::string::npos)
      << run.Err;

  ts::WriteBytes(folder.File("plain.txt"), {'t'});
  const std::pair<std::vector<std::string>, std::string> usage[] = {
      {{"--each", pdfs, "-o", output, gifs[0]}, "--each \"" + pdfs + "\" and --output \"" + output + "\" cannot be combined"},
      {{"--each", folder.File("plain.txt"), gifs[0]}, folder.File("plain.txt") + ": not a folder"},
      {{"--each", folder.File("none"), gifs[0]}, folder.File("none") + ": no such folder"},
  };
  for (const auto& [line, message] : usage) {
    const ts::TProcessResult refused = Run(line);
    EXPECT_EQ(refused.ExitCode, 2) << message;
    EXPECT_NE(refused.Err.find(message), std::string::npos) << refused.Err;
  }
}

// Ctrl+C while the first of three files is being finished: that file stays
// written, no other is begun, nothing half written is left behind, and the status
// is the signal's. The program waits at a FIFO the test holds
// (TARNWELL_CONVERT_TEST_WRITTEN_GATE) once the first file is written.
TEST_F(ConvertFrameChoices, EachStopsBetweenFilesOnCtrlC) {
  const std::string pdfs = folder.File("pdfs");
  fs::create_directory(pdfs);
  const std::string gate = folder.File("gate");
  ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
  std::vector<std::string> arguments = {"env", "TARNWELL_CONVERT_TEST_WRITTEN_GATE=" + gate, kConvert, "--each", pdfs};
  for (const char* name : {"g0.gif", "g1.gif", "g2.gif"}) {
    arguments.push_back(Gif(name, ts::SingleFrame(9, 7, static_cast<unsigned>(arguments.size()))));
  }

  ts::TChildProcess child(arguments, folder.Path().string());
  ASSERT_TRUE(child.WaitForErrLine("/pdfs/g0.pdf (1 page)", std::chrono::seconds(60)));
  child.SendSignal(SIGINT);
  ASSERT_TRUE(OpenGate(gate));
  const ts::TProcessResult result = child.Wait();

  EXPECT_EQ(result.ExitCode, 130) << result.Err;
  EXPECT_NE(result.Err.find("Stopped: 1 file was written in " + pdfs + "; the one under way was not."),
            std::string::npos)
      << result.Err;
  EXPECT_EQ(result.Err.find("g1.gif"), std::string::npos) << "no later file was begun";
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(pdfs)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"g0.pdf"});
  EXPECT_TRUE(ts::QpdfCheckClean(pdfs + "/g0.pdf"));
}

// --verify says so when every pixel is equal, and exits 4 naming the first page
// and pixel when a byte of an image was changed after the file was written (here
// while the program waits at the gate, between writing and reading back).
TEST_F(ConvertFrameChoices, VerifyPassesOrExitsFourNamingThePixel) {
  const std::string gif = Gif("tiny.gif", ts::SingleFrame(5, 6, 4));  // samples stored as they are
  const std::string anim = Gif("anim.gif", ts::ComposedAnimation());
  ts::TProcessResult run = Run({"--verify", "--as-shown", "--palette", "-o", output, anim, gif});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Err.find("\n" + output + ": verified: 7 pages, every pixel equal\n"), std::string::npos) << run.Err;

  const std::string gate = folder.File("gate");
  const std::string checked = folder.File("checked.pdf");
  ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
  ts::TChildProcess child({"env", "TARNWELL_CONVERT_TEST_WRITTEN_GATE=" + gate, kConvert, "--verify", "-o", checked,
                           anim, gif},
                          folder.Path().string());
  ASSERT_TRUE(child.WaitForErrLine("Writing PDF document...", std::chrono::seconds(60)));
  // The file appears whole (it is renamed into place) before the gate; the image
  // of the last page is changed then.
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(checked); }));
  std::string pdf = ts::ReadFileBytes(checked);
  std::vector<int> numbers = ts::ObjectNumbers(pdf);
  const int last = *std::max_element(numbers.begin(), numbers.end());
  const std::size_t samples = pdf.find("stream\n", ts::ObjectOffset(pdf, last)) + 7;
  pdf[samples + 5] = static_cast<char>(pdf[samples + 5] ^ 0x40);  // the blue of pixel (1, 0)
  ts::WriteBytes(checked, std::vector<std::uint8_t>(pdf.begin(), pdf.end()));
  ASSERT_TRUE(OpenGate(gate));
  const ts::TProcessResult result = child.Wait();

  EXPECT_EQ(result.ExitCode, 4) << result.Err;
  EXPECT_NE(result.Err.find("tarnwell-convert: " + checked +
                            " failed the check after writing: page 7 differs at pixel (1, 0) (x, y from the top "
                            "left, from 0): the file has #"),
            std::string::npos)
      << result.Err;
  EXPECT_NE(result.Err.find("where frame 1 of " + gif + " has #"), std::string::npos) << result.Err;
}

// With the palette kept no page is ever larger than its RGB page, for every GIF of
// the tests' corpus (damaged and odd files among them) and the job fixtures, as
// stored and as shown; and wherever a page stays RGB it is the RGB page itself.
// As shown, the two corpus screens that make every page a quarter gigapixel or a
// tall strip of 23 megapixels (sixty times) are left to the memory benchmark: they
// take minutes in a sanitizer build, and the row road they take is checked byte for
// byte against bitmaps of the same pixels in the engine's own tests.
TEST_F(ConvertFrameChoices, PaletteNeverMakesAPageLarger) {
  std::vector<std::string> gifs;
  for (const auto& entry : fs::directory_iterator(kCorpus)) gifs.push_back(entry.path().string());
  std::sort(gifs.begin(), gifs.end());
  ASSERT_GE(gifs.size(), 20U) << "the corpus is there";
  gifs.push_back(Gif("composed.gif", ts::ComposedAnimation()));
  gifs.push_back(Gif("mixed.gif", ts::MixedAnimation()));
  gifs.push_back(Gif("noisy.gif", ts::NoisyAnimation(3, 40, 30, 2)));
  gifs.push_back(Gif("single.gif", ts::SingleFrame(120, 80, 5)));
  // Each file a document of its own, in one run of each kind.
  const auto imagesOf = [](const std::string& path) {
    std::vector<std::string> images;
    if (!fs::exists(path)) return images;
    const std::string pdf = ts::ReadFileBytes(path);
    std::vector<int> numbers = ts::ObjectNumbers(pdf);
    std::sort(numbers.begin(), numbers.end());
    for (const int number : numbers) {
      const std::string value = ts::ObjectValue(pdf, number);
      if (value.find("/Subtype /Image\n") != std::string::npos && value.find("/ImageMask") == std::string::npos) {
        images.push_back(ts::ObjectText(pdf, number));
      }
    }
    return images;
  };
  int compared = 0;
  int indexed = 0;
  const auto hugeScreen = [](const std::string& gif) {
    const std::string name = fs::path(gif).filename().string();
    return name == "screen-16384-square-one-pixel.gif" || name == "screen-350x65535-sixty-pixels.gif";
  };
  ASSERT_EQ(std::count_if(gifs.begin(), gifs.end(), hugeScreen), 2) << "the huge screens are in the corpus";
  for (const bool asShown : {false, true}) {
    std::vector<std::string> inputs;
    for (const std::string& gif : gifs) {
      if (!asShown || !hugeScreen(gif)) inputs.push_back(gif);
    }
    std::string folders[2];
    for (const bool palette : {false, true}) {
      folders[palette] = folder.File(std::string(asShown ? "shown" : "stored") + (palette ? "-palette" : "-rgb"));
      fs::create_directory(folders[palette]);
      std::vector<std::string> arguments = {"--quiet", "--each", folders[palette]};
      if (asShown) arguments.push_back("--as-shown");
      if (palette) arguments.push_back("--palette");
      arguments.insert(arguments.end(), inputs.begin(), inputs.end());
      const ts::TProcessResult run = Run(arguments);
      ASSERT_TRUE(run.ExitCode == 1 || run.ExitCode == 3) << "the corpus has files that give no page" << run.Err;
    }
    for (const std::string& gif : inputs) {
      SCOPED_TRACE(gif + (asShown ? " as shown" : " as stored"));
      const std::string name = fs::path(gif).stem().string() + ".pdf";
      const std::vector<std::string> rgb = imagesOf(folders[0] + "/" + name);
      const std::vector<std::string> palette = imagesOf(folders[1] + "/" + name);
      ASSERT_EQ(rgb.size(), palette.size());
      for (std::size_t page = 0; page < rgb.size(); ++page) {
        ++compared;
        if (palette[page].find("/Indexed") != std::string::npos) {
          ++indexed;
          EXPECT_LT(palette[page].size(), rgb[page].size()) << "page " << page + 1;
        } else {
          EXPECT_EQ(palette[page], rgb[page]) << "page " << page + 1;
        }
      }
    }
  }
  EXPECT_GT(indexed, 0);
  EXPECT_GT(compared, indexed);
}

}  // namespace
