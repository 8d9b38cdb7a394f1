// The two output choices of tarnwell-convert, --as-shown and --palette, in their four
// combinations: the pages are checked pixel for pixel against an independent GIF
// decoder (ImageMagick showing the animation) and real PDF readers.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "child_process.h"
#include "convert_program.h"
#include "gif_fixtures.h"
#include "pdf_probe.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace ts = tarnwell::test_support;

using ts::RgbImage;

using tarnwell::test_support::kConvert;

std::size_t ColorCount(const RgbImage& page) {
  std::set<std::tuple<int, int, int>> colors;
  for (std::size_t i = 0; i + 2 < page.Pixels.size(); i += 3) {
    colors.emplace(page.Pixels[i], page.Pixels[i + 1], page.Pixels[i + 2]);
  }
  return colors.size();
}

bool HasWhite(const RgbImage& page) {
  for (std::size_t i = 0; i + 2 < page.Pixels.size(); i += 3) {
    if (page.Pixels[i] == 255 && page.Pixels[i + 1] == 255 && page.Pixels[i + 2] == 255) return true;
  }
  return false;
}

// The file's images, masks left out, in object order: each object's whole text.
std::vector<std::string> ImageObjectTexts(const std::string& pdf) {
  std::vector<int> numbers = ts::ObjectNumbers(pdf);
  std::sort(numbers.begin(), numbers.end());
  std::vector<std::string> images;
  for (const int number : numbers) {
    const std::string value = ts::ObjectValue(pdf, number);
    if (value.find("/Subtype /Image\n") != std::string::npos && value.find("/ImageMask") == std::string::npos) {
      images.push_back(ts::ObjectText(pdf, number));
    }
  }
  return images;
}

// One frame of 30 x 20 pixels at (5, 5) on a screen of 40 x 30, each pixel one of 16
// colours picked at random: content an index a pixel holds in fewer bytes than RGB,
// with (as shown) a border that shows the page beneath.
ts::GifImage NoisyInset() {
  ts::GifImage image;
  image.ScreenWidth = 40;
  image.ScreenHeight = 30;
  image.GlobalPalette = ts::DistinctPalette(16, 61);
  ts::GifFrame frame;
  frame.Left = 5;
  frame.Top = 5;
  frame.Width = 30;
  frame.Height = 20;
  std::uint32_t state = 99;
  for (int i = 0; i < 30 * 20; ++i) {
    state = state * 1664525u + 1013904223u;
    frame.Indices.push_back(static_cast<std::uint8_t>(state >> 28));
  }
  image.Frames.push_back(frame);
  return image;
}

class ConvertChoices : public ::testing::Test {
 protected:
  // Converts the inputs with `choices` to a file of their name; checks the run and
  // qpdf's verdict and returns the file's path.
  std::string Convert(const std::vector<std::string>& choices, const std::vector<std::string>& inputs) {
    std::string name = "raw";
    for (const std::string& choice : choices) name += choice;
    const std::string output = folder.File(name + ".pdf");
    std::vector<std::string> argv = {kConvert, "--quiet", "-o", output};
    argv.insert(argv.end(), choices.begin(), choices.end());
    argv.insert(argv.end(), inputs.begin(), inputs.end());
    const ts::TProcessResult run = ts::RunProcess(argv, folder.Path().string());
    EXPECT_EQ(run.ExitCode, 0) << name << ": " << run.Err;
    std::string report;
    EXPECT_TRUE(ts::QpdfCheckClean(output, &report)) << name << ": " << report;
    EXPECT_EQ(ts::ReadFileBytes(output).substr(0, 9), "%PDF-1.3\n") << name;
    return output;
  }

  ts::TTempFolder folder;
};

// One animation that takes every road of composition, a still frame smaller than its
// screen, a TIFF named .gif (no animation screen: its frame stays as it is), and a
// noisy frame smaller than its screen.
TEST_F(ConvertChoices, PagesShowWhatAViewerShowsAndThePaletteChangesNoPixel) {
  const ts::GifImage animation = ts::ComposedAnimation();
  const ts::GifImage still = ts::SmallStill();
  const std::string animationPath = folder.File("composed.gif");
  const std::string stillPath = folder.File("still.gif");
  const std::string tiffPath = folder.File("tiff.gif");
  const std::string noisyPath = folder.File("noisy.gif");
  const ts::GifImage noisy = NoisyInset();
  ts::WriteGif(animationPath, animation);
  ts::WriteGif(stillPath, still);
  ts::WriteGif(noisyPath, noisy);
  ts::WriteGif(tiffPath, ts::SingleFrame(7, 5, 3));
  ASSERT_EQ(ts::RunProcess({"convert-im6.q16", tiffPath, "tiff:" + tiffPath}).ExitCode, 0);
  ASSERT_EQ(ts::ReadFileBytes(tiffPath).substr(0, 2), "II");
  const std::vector<std::string> inputs = {animationPath, stillPath, tiffPath, noisyPath};

  const std::string raw = Convert({}, inputs);
  const std::string shown = Convert({"--as-shown"}, inputs);
  const std::string palette = Convert({"--palette"}, inputs);
  const std::string both = Convert({"--as-shown", "--palette"}, inputs);

  const ts::TTempFolder viewer;
  const std::vector<RgbImage> asAViewerShows = ts::CoalescedFramesImageMagick(inputs, viewer.Path().string());
  ASSERT_EQ(asAViewerShows.size(), 9U);
  // Every page has its screen's size; white is where nothing was drawn.
  for (int page = 0; page < 6; ++page) {
    EXPECT_EQ(std::tie(asAViewerShows[page].Width, asAViewerShows[page].Height), std::tuple(40, 30));
  }
  EXPECT_EQ(std::tie(asAViewerShows[6].Width, asAViewerShows[6].Height), std::tuple(12, 10));
  EXPECT_EQ(std::tie(asAViewerShows[7].Width, asAViewerShows[7].Height), std::tuple(7, 5));
  EXPECT_EQ(std::tie(asAViewerShows[8].Width, asAViewerShows[8].Height), std::tuple(40, 30));

  // Frames as shown: what the viewer shows, in MuPDF (exact at one pixel a unit) and
  // poppler, with or without the palette.
  EXPECT_EQ(ts::RenderPagesMuPdf(shown), asAViewerShows);
  EXPECT_EQ(ts::RenderPagesMuPdf(both), asAViewerShows);
  EXPECT_EQ(ts::RenderPages(both), asAViewerShows);

  // Raw frames: each as stored; the palette changes no sample.
  std::vector<RgbImage> frames;
  for (std::size_t frame = 0; frame < animation.Frames.size(); ++frame) frames.push_back(ts::ExpectedPage(animation, frame));
  frames.push_back(ts::ExpectedPage(still, 0));
  frames.push_back(asAViewerShows[7]);
  frames.push_back(ts::ExpectedPage(noisy, 0));
  EXPECT_EQ(ts::ImageObjects(raw), frames);
  EXPECT_EQ(ts::ImageObjects(palette), frames);
  EXPECT_EQ(ts::RenderPagesMuPdf(palette), frames);

  // Indexed only where a page shows at most 256 colours, in the fewest bits, and
  // only where that makes its image smaller than the RGB one, which it is
  // otherwise, byte for byte; a mask exactly where something shows through. The
  // fixture takes both roads.
  std::set<bool> indexedOrNot;
  const std::vector<std::string> images = ImageObjectTexts(ts::ReadFileBytes(both));
  const std::vector<std::string> rgbImages = ImageObjectTexts(ts::ReadFileBytes(shown));
  ASSERT_EQ(images.size(), asAViewerShows.size());
  ASSERT_EQ(rgbImages.size(), asAViewerShows.size());
  for (std::size_t page = 0; page < images.size(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    const std::size_t colors = ColorCount(asAViewerShows[page]) - (HasWhite(asAViewerShows[page]) ? 1 : 0);
    const bool indexed = images[page].find("/Indexed") != std::string::npos;
    indexedOrNot.insert(indexed);
    if (indexed) {
      EXPECT_LE(colors, 256U);
      const int bits = colors <= 2 ? 1 : colors <= 4 ? 2 : colors <= 16 ? 4 : 8;
      EXPECT_NE(images[page].find("/ColorSpace [/Indexed /DeviceRGB " + std::to_string(colors - 1) + " ("),
                std::string::npos);
      EXPECT_NE(images[page].find("/BitsPerComponent " + std::to_string(bits) + "\n"), std::string::npos);
      EXPECT_LT(images[page].size(), rgbImages[page].size());
    } else {
      EXPECT_EQ(images[page], rgbImages[page]);
    }
    EXPECT_EQ(images[page].find("/Mask ") != std::string::npos, HasWhite(asAViewerShows[page]));
  }
  EXPECT_EQ(indexedOrNot, (std::set<bool>{false, true}));
}

}  // namespace
