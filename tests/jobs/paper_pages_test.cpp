// The conversion job with page layouts: frames on paper, in grids, with captions.
// Real GIF files, the real image source and engine; the written PDF read back by
// our own object reader, qpdf, poppler (pdftotext) and MuPDF (renders and text).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "gif_fixtures.h"
#include "imaging/image_library.h"
#include "jobs/conversion_process.h"
#include "jobs/page_layout.h"
#include "pdf_probe.h"
#include "temp_folder.h"

namespace tarnwell::jobs {
namespace {

using test_support::GifImage;
using test_support::RgbImage;
namespace ts = test_support;

// A host that takes its inputs from the test and keeps what it is told.
class TLayoutHost : public IConversionHost {
 public:
  TConversionInputs Inputs;
  std::vector<std::string> FrameErrors;
  std::vector<std::string> Notices;
  std::vector<TSaveFailure> SaveErrors;

  TConversionInputs ReadInputs() override { return Inputs; }
  bool ShowPreviewsDuringConversion() override { return false; }
  void UpdatePreviewHint() override {}
  void EnterBusyState() override {}
  void SelectCurrentRow(int) override {}
  void ShowPageStatus(const TPageStatus&) override {}
  void ShowFrameError(const std::string& message) override { FrameErrors.push_back(message); }
  void ShowNotice(const std::string& message) override { Notices.push_back(message); }
  void ShowWritingStatus() override {}
  void ShowSaveError(const TSaveFailure& failure) override { SaveErrors.push_back(failure); }
  void LeaveBusyState() override {}
  void OpenWithShell(const std::string&) override {}
  bool StopRequested() override { return false; }
};

// One page of a written file: its dictionary and its content.
struct TPage {
  std::string Dictionary;
  std::string Content;
};

// A placed image: "w 0 0 h x y cm" and its name, in the order drawn.
struct TPlaced {
  double Width, Height, X, Y;
  std::string Name;
};

std::vector<TPlaced> Placed(const std::string& content) {
  std::vector<TPlaced> placed;
  static const std::regex kDraw(R"(q\n(\S+) 0 0 (\S+) (\S+) (\S+) cm\n/(\w+) Do\nQ\n)");
  for (auto it = std::sregex_iterator(content.begin(), content.end(), kDraw); it != std::sregex_iterator(); ++it) {
    placed.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
  }
  return placed;
}

class PaperPages : public ::testing::Test {
 protected:
  std::string Gif(const std::string& name, const GifImage& image) {
    const std::string path = folder.File(name);
    ts::WriteGif(path, image);
    return path;
  }

  // Converts `paths` with `layout` into `name` and returns the file's bytes.
  std::string Convert(const std::vector<std::string>& paths, const TPageLayout& layout,
                      const std::string& name = "out.pdf", bool asShown = false, bool palette = false) {
    host = TLayoutHost{};
    for (const std::string& path : paths) host.Inputs.Rows.push_back({path, true});
    host.Inputs.OutputPath = folder.File(name);
    host.Inputs.Layout = layout;
    host.Inputs.AsShown = asShown;
    host.Inputs.KeepPalette = palette;
    host.Inputs.Frames = frames;
    host.Inputs.EachFolder = eachFolder;
    TConversionProcess job(library, host);
    result = job.Execute();
    EXPECT_TRUE(result.Written);
    return eachFolder.empty() ? ts::ReadFileBytes(host.Inputs.OutputPath) : std::string();
  }

  static std::vector<TPage> Pages(const std::string& pdf) {
    std::vector<TPage> pages;
    for (const int number : ts::ObjectNumbers(pdf)) {
      const std::string value = ts::ObjectValue(pdf, number);
      if (value.find("/Type /Page\n") == std::string::npos) continue;
      const std::size_t contents = value.find("/Contents ");
      pages.push_back({value, ts::StreamData(pdf, std::stoi(value.substr(contents + 10)))});
    }
    return pages;
  }

  static std::string MediaBox(const TPage& page) {
    const std::size_t at = page.Dictionary.find("/MediaBox [");
    return page.Dictionary.substr(at + 11, page.Dictionary.find(']', at) - at - 11);
  }

  // The text poppler reads from a file.
  static std::string Text(const std::string& pdf) {
    std::string text;
    EXPECT_EQ(ts::RunProgram({"pdftotext", pdf, "-"}, &text), 0) << text;
    return text;
  }

  ts::TTempFolder folder;
  const imaging::TImageLibrary library;
  TLayoutHost host;
  TConversionResult result;
  // The frame choices and the folder of one document per GIF that Convert uses.
  TFrameChoices frames;
  std::string eachFolder;
};

// Five frames: the first 40 x 20, the others 20 x 10, the fourth a repeat of the
// third; delays of 0.1 to 0.5 s.
GifImage Walk() {
  GifImage walk = ts::NoisyAnimation(5, 20, 10, 50);
  walk.ScreenWidth = 40;
  walk.ScreenHeight = 20;
  walk.Frames[0] = ts::PatternFrame(0, 0, 40, 20, 256, 51);
  walk.Frames[3] = walk.Frames[2];
  for (std::size_t i = 0; i < walk.Frames.size(); ++i) {
    walk.Frames[i].DelayCentiseconds = 10 * static_cast<int>(i + 1);
  }
  return walk;
}

TEST_F(PaperPages, EveryPaperInEveryOrientationGivesItsMediaBox) {
  const std::string wide = Gif("wide.gif", ts::SingleFrame(30, 20, 1));
  const std::string tall = Gif("tall.gif", ts::SingleFrame(20, 30, 2));
  for (const TPaper& paper : NamedPapers()) {
    const std::string portrait = std::to_string(static_cast<int>(paper.Width)) + " " +
                                 std::to_string(static_cast<int>(paper.Height)) + " ";
    const std::string landscape = std::to_string(static_cast<int>(paper.Height)) + " " +
                                  std::to_string(static_cast<int>(paper.Width)) + " ";
    const struct {
      TOrientation Orientation;
      std::string Wide, Tall;
    } cases[] = {{TOrientation::Portrait, portrait, portrait},
                 {TOrientation::Landscape, landscape, landscape},
                 {TOrientation::Auto, landscape, portrait}};
    for (const auto& c : cases) {
      TPageLayout layout;
      layout.Paper = paper;
      layout.Orientation = c.Orientation;
      const std::vector<TPage> pages = Pages(Convert({wide, tall}, layout));
      ASSERT_EQ(pages.size(), 2u);
      EXPECT_EQ(MediaBox(pages[0]), "0 0 " + c.Wide) << paper.Name;
      EXPECT_EQ(MediaBox(pages[1]), "0 0 " + c.Tall) << paper.Name;
    }
  }
  // The engine's own table: A4 is 595 x 842.
  EXPECT_EQ(NamedPapers()[1].Name, "A4");
  EXPECT_EQ(NamedPapers()[1].Width, 595);
  EXPECT_EQ(NamedPapers()[1].Height, 842);
}

TEST_F(PaperPages, EachFitPlacesTheFrameByItsMatrix) {
  const std::string wide = Gif("wide.gif", ts::SingleFrame(100, 50, 3));
  const std::string large = Gif("large.gif", ts::SingleFrame(1000, 500, 4));
  const std::string dot = Gif("dot.gif", ts::SingleFrame(1, 1, 5));
  const TPaper a4 = NamedPapers()[1];
  struct TCase {
    const char* Name;
    std::string Path;
    TFit Fit;
    double Margin;
    TOrientation Orientation;
    const char* Box;
    const char* Content;
  };
  const TCase cases[] = {
      {"into, landscape on auto", wide, TFit::Into, 0, TOrientation::Auto, "0 0 842 595 ",
       "q\n842 0 0 421 0 87 cm\n/VoxImg0 Do\nQ\n"},
      {"into, portrait", wide, TFit::Into, 0, TOrientation::Portrait, "0 0 595 842 ",
       "q\n595 0 0 297.5 0 272.25 cm\n/VoxImg0 Do\nQ\n"},
      {"shrink, small", wide, TFit::Shrink, 0, TOrientation::Auto, "0 0 842 595 ",
       "q\n100 0 0 50 371 272.5 cm\n/VoxImg0 Do\nQ\n"},
      {"shrink, large", large, TFit::Shrink, 0, TOrientation::Auto, "0 0 842 595 ",
       "q\n842 0 0 421 0 87 cm\n/VoxImg0 Do\nQ\n"},
      {"none", large, TFit::None, 0, TOrientation::Auto, "0 0 842 595 ",
       "q\n1000 0 0 500 -79 47.5 cm\n/VoxImg0 Do\nQ\n"},
      {"into, margin", wide, TFit::Into, 21, TOrientation::Auto, "0 0 842 595 ",
       "q\n800 0 0 400 21 97.5 cm\n/VoxImg0 Do\nQ\n"},
      {"one pixel", dot, TFit::Into, 0, TOrientation::Auto, "0 0 595 842 ",
       "q\n595 0 0 595 0 123.5 cm\n/VoxImg0 Do\nQ\n"},
  };
  for (const TCase& c : cases) {
    TPageLayout layout;
    layout.Paper = a4;
    layout.Fit = c.Fit;
    layout.Margin = c.Margin;
    layout.Orientation = c.Orientation;
    const std::vector<TPage> pages = Pages(Convert({c.Path}, layout));
    ASSERT_EQ(pages.size(), 1u) << c.Name;
    EXPECT_EQ(MediaBox(pages[0]), c.Box) << c.Name;
    EXPECT_EQ(pages[0].Content, c.Content) << c.Name;
  }
  // No caption, no font: the page's Font resources stay empty.
  EXPECT_EQ(ts::ReadFileBytes(folder.File("out.pdf")).find("/FontFile2"), std::string::npos);
}

TEST_F(PaperPages, FitNoneSaysOnceThatFramesReachPastThePage) {
  const std::string large = Gif("large.gif", ts::NoisyAnimation(2, 1000, 30, 6));
  TPageLayout layout;
  layout.Paper = NamedPapers()[2];  // A5
  layout.Fit = TFit::None;
  Convert({large}, layout);
  ASSERT_EQ(host.Notices.size(), 1u);
  EXPECT_EQ(host.Notices[0],
            "Frames larger than the page reach past its edges, as the fit \"none\" keeps their size; the first is "
            "frame 1 of " + large + " (1000 x 30 pixels)");
  EXPECT_TRUE(host.FrameErrors.empty());
  EXPECT_TRUE(result.Flawless());
}

TEST_F(PaperPages, GridPagesComeInReadingOrderAtOneScaleTheLastPartlyEmpty) {
  const std::string a = Gif("a.gif", ts::NoisyAnimation(3, 20, 10, 7));
  const std::string b = Gif("b.gif", ts::SingleFrame(10, 10, 8));
  const std::string c = Gif("c.gif", ts::NoisyAnimation(3, 40, 20, 9));
  TPageLayout layout;
  layout.Paper = NamedPapers()[1];
  layout.Columns = 2;
  layout.Rows = 2;
  const std::vector<TPage> pages = Pages(Convert({a, b, c}, layout));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(result.PageCount, 2);
  std::vector<TPlaced> all;
  for (const TPage& page : pages) {
    EXPECT_EQ(MediaBox(page), "0 0 842 595 ") << "the cells of 40 x 20 frames are wider than high";
    const std::vector<TPlaced> placed = Placed(page.Content);
    all.insert(all.end(), placed.begin(), placed.end());
  }
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(Placed(pages[1].Content).size(), 3u);
  const int widths[] = {20, 20, 20, 10, 40, 40, 40};
  const double scale = all[4].Width / 40;
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].Name, "VoxImg" + std::to_string(i));
    EXPECT_NEAR(all[i].Width / widths[i], scale, 0.01) << i;
    // Reading order: left to right, then down; each page starts at the top left.
    const std::size_t cell = i % 4;
    if (cell % 2 == 1) {
      EXPECT_GT(all[i].X, all[i - 1].X) << i;
    }
    if (cell >= 2) {
      EXPECT_LT(all[i].Y + all[i].Height, all[i - 2].Y) << i;
    }
  }
  // The largest frame fills its cell's width: (842 - gap) / 2.
  EXPECT_NEAR(all[4].Width, (842 - kCellGap) / 2, 0.01);
}

// The frames chosen are the ones a grid holds: its one scale comes from them, so a
// larger frame left out shrinks none, and each caption gives the frame's own
// number of its file's frames and the time it starts at in the animation, the
// frames left out counted.
TEST_F(PaperPages, GridsHoldTheFramesChosenAtTheirOwnScale) {
  const GifImage walk = Walk();
  const std::string path = Gif("walk.gif", walk);
  TPageLayout layout;
  layout.Paper = NamedPapers()[1];  // A4, landscape for cells wider than high
  layout.Columns = 2;
  layout.Rows = 1;
  layout.Captions = true;
  const double cell = (842 - kCellGap) / 2;
  struct TCase {
    const char* Frames;
    int Every;
    std::vector<std::size_t> Shown;
    double LargestWidth;
    std::vector<const char*> Captions;
  };
  const TCase cases[] = {
      {"2-", 1, {1, 2, 3, 4}, 20,
       {"walk.gif · 2 / 5 · 0.10 s", "walk.gif · 3 / 5 · 0.30 s", "walk.gif · 4 / 5 · 0.60 s",
        "walk.gif · 5 / 5 · 1.00 s"}},
      {"1-", 2, {0, 2, 4}, 40, {"walk.gif · 1 / 5 · 0.00 s", "walk.gif · 3 / 5 · 0.30 s", "walk.gif · 5 / 5 · 1.00 s"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Frames) + " every " + std::to_string(c.Every));
    frames.Frames = ParseFrameList(c.Frames);
    frames.Every = c.Every;
    const std::vector<TPage> pages = Pages(Convert({path}, layout));
    ASSERT_EQ(pages.size(), (c.Shown.size() + 1) / 2);
    std::vector<TPlaced> placed;
    for (const TPage& page : pages) {
      EXPECT_EQ(MediaBox(page), "0 0 842 595 ");
      for (const TPlaced& one : Placed(page.Content)) placed.push_back(one);
    }
    std::vector<RgbImage> expected;
    for (const std::size_t frame : c.Shown) expected.push_back(ts::ExpectedPage(walk, frame));
    EXPECT_EQ(ts::ImageObjects(host.Inputs.OutputPath), expected);
    ASSERT_EQ(placed.size(), c.Shown.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
      EXPECT_NEAR(placed[i].Width, cell * walk.Frames[c.Shown[i]].Width / c.LargestWidth, 0.01) << i;
    }
    const std::string text = Text(host.Inputs.OutputPath);
    for (const char* caption : c.Captions) EXPECT_NE(text.find(caption), std::string::npos) << caption << "\n" << text;
  }
}

// In a slideshow a page of several frames shows for as long as they do together,
// repeats skipped included, also a repeat of the frame that filled the page before
// it; a still that sets no delay adds no time, and a page of it alone waits for the
// reader.
TEST_F(PaperPages, ASlideshowPageLastsAsLongAsItsFrames) {
  const std::string walk = Gif("walk.gif", Walk());
  const std::string still = Gif("still.gif", ts::SingleFrame(20, 10, 52));
  frames.Slideshow = true;
  frames.SkipRepeats = true;
  const struct {
    int Columns;
    std::vector<const char*> Durations;  // of each page; null: none
    std::vector<std::size_t> Cells;      // frames each page draws
  } cases[] = {
      // Frames 1 and 2; frame 3 with its repeat and frame 5; the still.
      {2, {"/Dur 0.3\n", "/Dur 1.2\n", nullptr}, {2, 2, 1}},
      // Frames 1 to 3, the last lent the time of its repeat on the next page's way;
      // frame 5 and the still.
      {3, {"/Dur 1\n", "/Dur 0.5\n"}, {3, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Columns) + " columns");
    TPageLayout layout;
    layout.Columns = c.Columns;
    layout.Rows = 1;
    const std::vector<TPage> pages = Pages(Convert({walk, still}, layout));
    ASSERT_EQ(pages.size(), c.Durations.size());
    EXPECT_EQ(result.PageCount, static_cast<int>(c.Durations.size()));
    for (std::size_t page = 0; page < pages.size(); ++page) {
      const std::string& dictionary = pages[page].Dictionary;
      EXPECT_EQ(dictionary.find("/Dur ") != std::string::npos, c.Durations[page] != nullptr) << dictionary;
      if (c.Durations[page] != nullptr) {
        EXPECT_NE(dictionary.find(c.Durations[page]), std::string::npos) << dictionary;
      }
      EXPECT_NE(dictionary.find("/Trans <<\n/Type /Trans\n/S /R\n>>"), std::string::npos) << dictionary;
      EXPECT_EQ(Placed(pages[page].Content).size(), c.Cells[page]) << "page " << page + 1;
    }
    EXPECT_NE(ts::ObjectValue(ts::ReadFileBytes(host.Inputs.OutputPath), 1).find("/PageMode /FullScreen"),
              std::string::npos);
  }
}

// One document per GIF: each laid out on its own, its grid's scale from its own
// frames and its captions from its own file.
TEST_F(PaperPages, EachDocumentIsLaidOutOnItsOwn) {
  eachFolder = folder.File("pdfs");
  std::filesystem::create_directory(eachFolder);
  const std::string large = Gif("large.gif", ts::SingleFrame(40, 20, 53));
  const std::string small = Gif("small.gif", ts::SingleFrame(10, 6, 54));
  TPageLayout layout;
  layout.Columns = 2;
  layout.Rows = 1;
  layout.Captions = true;
  Convert({large, small}, layout);
  ASSERT_EQ(result.Documents.size(), 2u);
  const struct {
    const char* Name;
    std::string Box;
    const char* Caption;
  } documents[] = {
      {"large.pdf", "0 0 " + std::to_string(80 + static_cast<int>(kCellGap)) + " " +
                        std::to_string(20 + static_cast<int>(kCaptionBand)) + " ",
       "large.gif · 1 / 1 · 0.00 s"},
      {"small.pdf", "0 0 " + std::to_string(20 + static_cast<int>(kCellGap)) + " " +
                        std::to_string(6 + static_cast<int>(kCaptionBand)) + " ",
       "small.gif · 1 / 1 · 0.00 s"},
  };
  for (const auto& document : documents) {
    const std::string path = eachFolder + "/" + document.Name;
    const std::vector<TPage> pages = Pages(ts::ReadFileBytes(path));
    ASSERT_EQ(pages.size(), 1u) << document.Name;
    EXPECT_EQ(MediaBox(pages[0]), document.Box) << document.Name;
    EXPECT_EQ(Placed(pages[0].Content).size(), 1u) << document.Name;
    EXPECT_NE(Text(path).find(document.Caption), std::string::npos) << document.Name;
  }
}

TEST_F(PaperPages, ImageStreamsAreThoseOfFrameSizePages) {
  const std::string mixed = Gif("mixed.gif", ts::MixedAnimation());
  const std::string composed = Gif("composed.gif", ts::ComposedAnimation());
  TPageLayout storyboard;
  storyboard.Paper = NamedPapers()[1];
  storyboard.Margin = 20;
  storyboard.Columns = 3;
  storyboard.Rows = 2;
  storyboard.Captions = true;
  TPageLayout paper;
  paper.Paper = TPaper{"", 300, 200};
  paper.Dpi = 300;
  // Every image object's dictionary and stored bytes, references to masks masked.
  const auto images = [](const std::string& pdf) {
    std::vector<std::string> found;
    for (const int number : ts::ObjectNumbers(pdf)) {
      const std::string value = ts::ObjectValue(pdf, number);
      if (value.find("/Subtype /Image") == std::string::npos) continue;
      found.push_back(std::regex_replace(value, std::regex(R"(\d+ 0 R)"), "R") + ts::RawStreamData(pdf, number));
    }
    return found;
  };
  for (const bool asShown : {false, true}) {
    for (const bool palette : {false, true}) {
      const std::vector<std::string> frameSize =
          images(Convert({mixed, composed}, TPageLayout{}, "frames.pdf", asShown, palette));
      ASSERT_GE(frameSize.size(), 9u);  // one a frame, and the masks of shown pages with transparency
      EXPECT_EQ(images(Convert({mixed, composed}, storyboard, "board.pdf", asShown, palette)), frameSize);
      EXPECT_EQ(images(Convert({mixed, composed}, paper, "paper.pdf", asShown, palette)), frameSize);
      std::string report;
      EXPECT_TRUE(ts::QpdfCheckClean(folder.File("board.pdf"), &report)) << report;
      EXPECT_TRUE(ts::QpdfCheckClean(folder.File("paper.pdf"), &report)) << report;
    }
  }
}

TEST_F(PaperPages, MuPdfShowsEachFrameExactlyInItsCell) {
  // Natural size at 72 dpi with whole gaps and margins: every cell lies on whole
  // pixels, so MuPDF's render at 72 dpi must show the frames' exact pixels there.
  std::vector<std::string> paths;
  std::vector<RgbImage> frames;
  for (unsigned seed = 0; seed < 5; ++seed) {
    const GifImage gif = ts::SingleFrame(20, 12, 20 + seed);
    std::string name = std::to_string(seed);  // appended: GCC 12 warns falsely on "f" + temporary
    paths.push_back(Gif(name.insert(0, 1, 'f').append(".gif"), gif));
    frames.push_back(ts::ExpectedPage(gif, 0));
  }
  TPageLayout layout;
  layout.Columns = 3;
  layout.Rows = 2;
  layout.Margin = 4;
  layout.Captions = true;
  Convert(paths, layout);
  const std::vector<RgbImage> rendered = ts::RenderPagesMuPdf(folder.File("out.pdf"));
  ASSERT_EQ(rendered.size(), 1u);
  const RgbImage& page = rendered[0];
  const int cellHeight = 12 + static_cast<int>(kCaptionBand);
  ASSERT_EQ(page.Width, 4 + 3 * 20 + 2 * static_cast<int>(kCellGap) + 4);
  ASSERT_EQ(page.Height, 4 + 2 * cellHeight + static_cast<int>(kCellGap) + 4);
  for (int cell = 0; cell < 6; ++cell) {
    const int left = 4 + (cell % 3) * (20 + static_cast<int>(kCellGap));
    const int top = 4 + (cell / 3) * (cellHeight + static_cast<int>(kCellGap));
    RgbImage shown{20, 12, {}};
    for (int y = 0; y < 12; ++y) {
      const auto row = page.Pixels.begin() + ((top + y) * page.Width + left) * 3;
      shown.Pixels.insert(shown.Pixels.end(), row, row + 20 * 3);
    }
    if (cell < 5) {
      EXPECT_EQ(shown, frames[static_cast<std::size_t>(cell)]) << "cell " << cell;
    } else {
      EXPECT_TRUE(std::all_of(shown.Pixels.begin(), shown.Pixels.end(), [](std::uint8_t v) { return v == 255; }))
          << "the last cell stays empty";
    }
  }
}

TEST_F(PaperPages, CaptionsShowAnyNameAsItIsOrAsTheFilesNumber) {
  GifImage walk = ts::NoisyAnimation(3, 16, 8, 30);
  walk.Frames[0].DelayCentiseconds = 30;
  walk.Frames[1].DelayCentiseconds = 125;
  const std::vector<std::string> paths = {
      Gif("walk.gif", walk),
      Gif("漢字の絵.gif", ts::SingleFrame(16, 8, 31)),
      Gif("Ωμέγα Жук.gif", ts::SingleFrame(16, 8, 32)),
      Gif("שלום.gif", ts::SingleFrame(16, 8, 33)),     // right to left: drawn as its number
      Gif("bad\xff.gif", ts::SingleFrame(16, 8, 34)),  // no UTF-8
  };
  TPageLayout layout;
  layout.Paper = NamedPapers()[1];
  layout.Columns = 1;
  layout.Rows = 7;
  layout.Captions = true;
  Convert(paths, layout);
  EXPECT_TRUE(result.Flawless());
  const std::string pdf = folder.File("out.pdf");
  std::string text;
  ASSERT_EQ(ts::RunProgram({"pdftotext", pdf, "-"}, &text), 0) << text;
  std::string mupdf;
  ASSERT_EQ(ts::RunProgram({"mutool", "draw", "-q", "-F", "txt", "-o", "-", pdf}, &mupdf), 0) << mupdf;
  for (const char* caption :
       {"walk.gif · 1 / 3 · 0.00 s", "walk.gif · 2 / 3 · 0.30 s", "walk.gif · 3 / 3 · 1.55 s",
        "漢字の絵.gif · 1 / 1 · 0.00 s", "Ωμέγα Жук.gif · 1 / 1 · 0.00 s", "File 4 · 1 / 1 · 0.00 s",
        "File 5 · 1 / 1 · 0.00 s"}) {
    EXPECT_NE(text.find(caption), std::string::npos) << caption << " in\n" << text;
    EXPECT_NE(mupdf.find(caption), std::string::npos) << caption << " in\n" << mupdf;
  }
  std::string fonts;
  ASSERT_EQ(ts::RunProgram({"pdffonts", pdf}, &fonts), 0);
  EXPECT_NE(fonts.find("+DejaVuSans "), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("+DroidSansFallback "), std::string::npos) << fonts;
  std::string report;
  EXPECT_TRUE(ts::QpdfCheckClean(pdf, &report)) << report;
  // A caption costs kilobytes, not the fonts' megabytes.
  EXPECT_LT(ts::ReadFileBytes(pdf).size(), 60000u);

  // Latin names need only DejaVu Sans.
  Convert({paths[0]}, layout, "latin.pdf");
  std::string latinFonts;
  ASSERT_EQ(ts::RunProgram({"pdffonts", folder.File("latin.pdf")}, &latinFonts), 0);
  EXPECT_NE(latinFonts.find("+DejaVuSans "), std::string::npos) << latinFonts;
  EXPECT_EQ(latinFonts.find("Droid"), std::string::npos) << latinFonts;
}

TEST_F(PaperPages, WithoutAUsableFontTheFramesStillBecomePagesAndTheCaptionsAreCounted) {
  const std::string walk = Gif("walk.gif", ts::NoisyAnimation(2, 16, 8, 40));
  const std::string empty = folder.File("no-fonts");
  ::setenv("XDG_DATA_HOME", empty.c_str(), 1);
  ::setenv("XDG_DATA_DIRS", empty.c_str(), 1);
  TPageLayout layout;
  layout.Columns = 2;
  layout.Rows = 1;
  layout.Captions = true;
  const std::string pdf = Convert({walk}, layout);
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_DATA_DIRS");
  EXPECT_EQ(result.CaptionsLeftOut, 2);
  EXPECT_FALSE(result.Flawless());
  EXPECT_EQ(Placed(Pages(pdf)[0].Content).size(), 2u);
  EXPECT_EQ(pdf.find("/FontFile2"), std::string::npos);
}

TEST_F(PaperPages, AnUnusableLayoutIsRefusedBeforeAnythingIsWritten) {
  const std::string walk = Gif("walk.gif", ts::SingleFrame(16, 8, 41));
  host.Inputs.Rows = {{walk, true}};
  host.Inputs.OutputPath = folder.File("out.pdf");
  host.Inputs.Layout.Columns = 0;
  host.Inputs.Layout.Rows = 3;
  TConversionProcess job(library, host);
  EXPECT_THROW(job.Execute(), std::invalid_argument);
  EXPECT_FALSE(std::filesystem::exists(folder.File("out.pdf")));
}

}  // namespace
}  // namespace tarnwell::jobs
