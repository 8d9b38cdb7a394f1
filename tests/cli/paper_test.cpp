// tarnwell-convert with pages on paper, grids and captions, run as a user runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "convert_program.h"
#include "gif_fixtures.h"
#include "pdf_probe.h"
#include "temp_folder.h"

namespace {

namespace ts = tarnwell::test_support;

using tarnwell::test_support::kConvert;

// Each test gets a fresh temporary folder, and the converter's output path "out.pdf" lies inside
// it.
class ConvertOnPaper : public ::testing::Test {
 protected:
  // Runs the converter, with `environment` (NAME=VALUE) set for it through env(1).
  ts::TProcessResult Run(std::vector<std::string> arguments, const std::vector<std::string>& environment = {}) {
    // Every insert goes at the front, so the steps run in reverse: the final order is "env", the
    // NAME=VALUE entries, the converter, then the caller's arguments.
    arguments.insert(arguments.begin(), kConvert);
    arguments.insert(arguments.begin(), environment.begin(), environment.end());
    arguments.insert(arguments.begin(), "env");
    // The working directory is the temporary folder, so relative paths in arguments resolve there.
    return ts::RunProcess(arguments, folder.Path().string());
  }

  ts::TTempFolder folder;
  // Members start in declaration order, so `folder` already exists when this path is made from it;
  // swapping the two lines would use an unbuilt folder.
  const std::string output = folder.File("out.pdf");
};

TEST_F(ConvertOnPaper, AStoryboardOnA4WithCaptions) {
  const std::string walk = folder.File("walk.gif");
  ts::WriteGif(walk, ts::NoisyAnimation(5, 60, 20, 3));
  const ts::TProcessResult result =
      Run({"--quiet", "-o", output, "--page-size", "a4", "--margin", "10mm", "--grid", "2x2", "--captions", walk});
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(result.Err, "");
  const std::vector<ts::TPageSize> sizes = ts::PageSizes(output);
  // The caption "5 / 5" shows five frames; a 2x2 grid holds four per page, so 4 + 1 gives two
  // pages.
  ASSERT_EQ(sizes.size(), 2u);
  // 842 x 595 points is A4 turned sideways.
  EXPECT_EQ(sizes[0].Width, 842);  // frames wider than high turn the paper
  EXPECT_EQ(sizes[1].Height, 595);
  std::string report;
  EXPECT_TRUE(ts::QpdfCheckClean(output, &report)) << report;
  std::string text;
  ASSERT_EQ(ts::RunProgram({"pdftotext", output, "-"}, &text), 0);
  // The caption of the last frame gives its file name, its place among all frames and a time.
  EXPECT_NE(text.find("walk.gif · 5 / 5 · 0.16 s"), std::string::npos) << text;
}

TEST_F(ConvertOnPaper, CaptionsWithoutAFontAreRefusedBeforeAnythingIsWritten) {
  const std::string walk = folder.File("walk.gif");
  ts::WriteGif(walk, ts::SingleFrame(8, 8, 1));
  const std::string none = folder.File("no-fonts");
  const ts::TProcessResult result = Run({"-o", output, "--grid", "1x1", "--captions", walk},
                                        {"XDG_DATA_HOME=" + none, "XDG_DATA_DIRS=" + none});
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.Err,
            "tarnwell-convert: --captions: no font to draw captions with was found; DejaVu Sans (Debian package "
            "fonts-dejavu-core) is needed\n");
  // The refusal comes before any output is written, so no partial file is left behind.
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(ConvertOnPaper, ALayoutValueOutOfRangeIsAUsageErrorAndHelpShowsEveryOption) {
  const std::string walk = folder.File("walk.gif");
  ts::WriteGif(walk, ts::SingleFrame(8, 8, 1));
  const ts::TProcessResult refused = Run({"-o", output, "--dpi", "20000", walk});
  EXPECT_EQ(refused.ExitCode, 2);
  // The accepted range for --dpi is 1 to 10000, so 20000 fails as a usage error with exit status
  // 2.
  EXPECT_NE(refused.Err.find("option --dpi \"20000\": the resolution 20000 dpi is outside 1 to 10000"),
            std::string::npos)
      << refused.Err;
  EXPECT_FALSE(std::filesystem::exists(output));

  const ts::TProcessResult help = Run({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  // Each option's usage form, and each sample value, must appear somewhere in the help text.
  for (const char* option :
       {"--page-size SIZE", "--orientation O", "--margin LEN", "--fit F", "--dpi N", "--grid CxR", "--captions",
        "--page-size 210x297mm", "--margin 10mm", "--dpi 300", "--grid 4x3"}) {
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
  }
}

}  // namespace
