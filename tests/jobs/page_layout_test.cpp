// Page layouts: the texts a user types, the ranges and the reasons given for values
// outside them, and the geometry of pages, cells and frames.
#include "jobs/page_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "jobs/page_geometry.h"

namespace tarnwell::jobs {
namespace {

// A text, and the paper it should read as, or none when it must be refused.
struct TPaperCase {
  const char* Text;
  std::optional<TPaper> Expected;
};

class PaperText : public ::testing::TestWithParam<TPaperCase> {};

TEST_P(PaperText, ReadsNamesAndSizesWithUnits) {
  const TPaperCase& c = GetParam();
  const std::optional<TPaper> paper = ParsePaper(c.Text);
  ASSERT_EQ(paper.has_value(), c.Expected.has_value()) << c.Text;
  if (!paper) return;
  EXPECT_EQ(paper->Name, c.Expected->Name);
  EXPECT_NEAR(paper->Width, c.Expected->Width, 0.005) << c.Text;
  EXPECT_NEAR(paper->Height, c.Expected->Height, 0.005) << c.Text;
}

// Named papers match without case and take the table's spelling. A size is width x height with one
// optional unit after both, points when none is given, so 210 x 297 mm is 210 / 25.4 × 72 ≈
// 595.2756 pt. A6, signs, exponents, decimal commas, a third side, a unit on each side and a
// trailing space are all refused.
INSTANTIATE_TEST_SUITE_P(
    Table, PaperText,
    ::testing::Values(TPaperCase{"A4", TPaper{"A4", 595, 842}}, TPaperCase{"a4", TPaper{"A4", 595, 842}},
                      TPaperCase{"A3", TPaper{"A3", 842, 1190}}, TPaperCase{"A5", TPaper{"A5", 419, 595}},
                      TPaperCase{"LETTER", TPaper{"Letter", 612, 792}}, TPaperCase{"legal", TPaper{"Legal", 612, 1008}},
                      TPaperCase{"b5", TPaper{"B5", 499, 709}}, TPaperCase{"Tabloid", TPaper{"Tabloid", 792, 1224}},
                      TPaperCase{"210x297mm", TPaper{"", 595.2756, 841.8898}},
                      TPaperCase{"8.5x11in", TPaper{"", 612, 792}}, TPaperCase{"10X20CM", TPaper{"", 283.4646, 566.9291}},
                      TPaperCase{"300x400", TPaper{"", 300, 400}}, TPaperCase{"300x400pt", TPaper{"", 300, 400}},
                      TPaperCase{"A6", std::nullopt}, TPaperCase{"", std::nullopt}, TPaperCase{"x297", std::nullopt},
                      TPaperCase{"210x", std::nullopt}, TPaperCase{"210x297km", std::nullopt},
                      TPaperCase{"-210x297", std::nullopt}, TPaperCase{"1e3x2", std::nullopt},
                      TPaperCase{"210,5x297", std::nullopt}, TPaperCase{"2x3x4", std::nullopt},
                      TPaperCase{"210mmx297mm", std::nullopt}, TPaperCase{"A4 ", std::nullopt}));

TEST(LayoutTexts, LengthsGridsAndChoices) {
  // Millimetres and centimetres give the same points, 10 mm = 1 cm = 72 / 2.54 ≈ 28.3465, and 0.5
  // in is 36.
  EXPECT_NEAR(*ParseLength("10mm"), 28.3465, 1e-4);
  EXPECT_NEAR(*ParseLength("1cm"), 28.3465, 1e-4);
  EXPECT_EQ(ParseLength("0.5in"), 36);
  EXPECT_EQ(ParseLength("12"), 12);
  EXPECT_EQ(ParseLength("12PT"), 12);
  EXPECT_EQ(ParseLength("0"), 0);
  // No value is read from a unit alone, a sign, a comma, infinity, NaN, an exponent, or a space
  // before the unit.
  for (const char* bad : {"", "mm", "-3", "1,5", "inf", "nan", "1e2", "3 mm", "3yd"}) {
    EXPECT_FALSE(ParseLength(bad).has_value()) << bad;
  }

  EXPECT_EQ(ParseGrid("3x4"), (std::pair{3, 4}));
  EXPECT_EQ(ParseGrid("0X2"), (std::pair{0, 2}));  // read, then refused by its range
  // A side too large for an int is refused rather than wrapped.
  for (const char* bad : {"3", "3x", "x4", "3x4x5", "-1x2", "1.5x2", "99999999999x1", ""}) {
    EXPECT_FALSE(ParseGrid(bad).has_value()) << bad;
  }

  EXPECT_EQ(ParseNumber("300"), 300);
  EXPECT_EQ(ParseNumber("96.5"), 96.5);
  // This reader takes a bare number only, so a number with a unit is refused.
  EXPECT_FALSE(ParseNumber("300dpi").has_value());

  EXPECT_EQ(ParseOrientation("Landscape"), TOrientation::Landscape);
  EXPECT_EQ(ParseOrientation("portrait"), TOrientation::Portrait);
  EXPECT_EQ(ParseOrientation("AUTO"), TOrientation::Auto);
  EXPECT_FALSE(ParseOrientation("sideways").has_value());
  EXPECT_EQ(ParseFit("into"), TFit::Into);
  EXPECT_EQ(ParseFit("Shrink"), TFit::Shrink);
  EXPECT_EQ(ParseFit("none"), TFit::None);
  EXPECT_FALSE(ParseFit("fill").has_value());
}

TEST(LayoutRanges, EachValueOutsideItsRangeIsNamedWithTheRange) {
  // An empty text means no problem. Both ends of 1 to 10000 are allowed, and NaN is refused even
  // though it compares neither below nor above the range.
  EXPECT_EQ(DpiProblem(1), "");
  EXPECT_EQ(DpiProblem(10000), "");
  EXPECT_EQ(DpiProblem(0), "the resolution 0 dpi is outside 1 to 10000");
  EXPECT_EQ(DpiProblem(10000.5), "the resolution 10000.5 dpi is outside 1 to 10000");
  EXPECT_NE(DpiProblem(std::nan("")), "");

  EXPECT_EQ(GridProblem(1, 1), "");
  EXPECT_EQ(GridProblem(100, 100), "");
  EXPECT_EQ(GridProblem(0, 2), "a grid of 0 x 2 frames has a side outside 1 to 100");
  EXPECT_NE(GridProblem(3, 101), "");

  // 14400 pt is 200 in at 72 pt an inch, and 3 pt still passes as the smallest side.
  EXPECT_EQ(PaperProblem(TPaper{"", 3, 14400}), "");
  EXPECT_EQ(PaperProblem(TPaper{"", 2.5, 100}), "a paper of 2.5 x 100 pt has a side outside 3 to 14400 pt (200 in)");
  EXPECT_NE(PaperProblem(TPaper{"", 100, 14401}), "");

  EXPECT_EQ(MarginProblem(0), "");
  EXPECT_NE(MarginProblem(-1), "");
  EXPECT_NE(MarginProblem(7201), "");
}

TEST(LayoutRanges, APaperMustLeaveRoomForItsCellsInEveryOrientationItMayTake) {
  TPageLayout layout;
  layout.Paper = TPaper{"A4", 595, 842};
  layout.Margin = 297;  // the cell is 1 unit across
  EXPECT_EQ(LayoutProblem(layout), "");
  // At 297.5 the two margins take 595, the paper's whole width, and leave nothing for frames.
  layout.Margin = 297.5;
  EXPECT_EQ(LayoutProblem(layout), "a margin of 297.5 pt leaves no room for frames on A4");

  // Ten columns and twenty rows fit on a portrait page of 100 x 200, not on one turned.
  layout = TPageLayout{};
  layout.Paper = TPaper{"", 100, 200};
  layout.Columns = 10;
  layout.Rows = 20;
  layout.Orientation = TOrientation::Portrait;
  EXPECT_EQ(LayoutProblem(layout), "");
  layout.Orientation = TOrientation::Landscape;
  EXPECT_NE(LayoutProblem(layout), "");
  // Auto may end up either way, so the grid must fit both orientations. Landscape fails here, so
  // Auto is refused with a reason that names the margin, the grid and the paper.
  layout.Orientation = TOrientation::Auto;
  EXPECT_EQ(LayoutProblem(layout), "a margin of 0 pt and a grid of 10 x 20 leave no room for frames on 100 x 200 pt");

  // A caption band of 12 units needs a room of at least one more.
  layout = TPageLayout{};
  layout.Paper = TPaper{"", 100, 12.5};
  layout.Captions = true;
  EXPECT_NE(LayoutProblem(layout), "");
  layout.Paper = TPaper{"", 100, 13};
  // Landscape fixes the orientation, so only 100 wide by 13 high is checked.
  layout.Orientation = TOrientation::Landscape;
  EXPECT_EQ(LayoutProblem(layout), "");
}

TEST(LayoutRanges, CaptionsNeedAPaperOrAGridAndTheDefaultIsFrameSize) {
  TPageLayout layout;
  // A default layout counts as frame size. Captions alone end that, and with neither a paper nor a
  // grid they have nowhere to go.
  EXPECT_TRUE(layout.IsFrameSize());
  EXPECT_EQ(LayoutProblem(layout), "");
  layout.Captions = true;
  EXPECT_FALSE(layout.IsFrameSize());
  EXPECT_EQ(LayoutProblem(layout), "captions need a paper size or a grid to be put in");
  layout.Columns = layout.Rows = 1;
  EXPECT_EQ(LayoutProblem(layout), "");

  // The unary plus turns each captureless lambda into a plain function pointer, so the braced list
  // has one element type. Each change on its own ends frame size.
  for (const auto change : {+[](TPageLayout& l) { l.Dpi = 300; }, +[](TPageLayout& l) { l.Margin = 1; },
                            +[](TPageLayout& l) { l.Paper = NamedPapers()[0]; },
                            +[](TPageLayout& l) { l.Columns = l.Rows = 1; }}) {
    TPageLayout changed;
    change(changed);
    EXPECT_FALSE(changed.IsFrameSize());
  }
  TPageLayout unused;  // orientation and fit alone place nothing differently
  unused.Orientation = TOrientation::Landscape;
  unused.Fit = TFit::None;
  EXPECT_TRUE(unused.IsFrameSize());
}

// The page and the frame's rectangle for one frame a page.
struct TPlacingCase {
  const char* Name;
  std::optional<TPaper> Paper;
  TOrientation Orientation;
  TFit Fit;
  double Margin;
  double Dpi;
  TPixelSize Frame;
  double PageWidth, PageHeight;
  // The frame's rectangle in points, with X and Y its lower-left corner measured from the page's
  // lower left.
  TBox Box;
  // Whether the frame reaches past the page, as with fit none and a frame larger than the page.
  bool Overflows;
};

class Placing : public ::testing::TestWithParam<TPlacingCase> {};

TEST_P(Placing, SizesThePageAndCentresTheFrameAtItsScale) {
  const TPlacingCase& c = GetParam();
  TPageLayout layout;
  layout.Paper = c.Paper;
  layout.Orientation = c.Orientation;
  layout.Fit = c.Fit;
  layout.Margin = c.Margin;
  layout.Dpi = c.Dpi;
  // A refused layout stops the case before any geometry is built from it.
  ASSERT_EQ(LayoutProblem(layout), "");
  const TPageGeometry geometry(layout, c.Frame);
  EXPECT_DOUBLE_EQ(geometry.PageWidth(), c.PageWidth);
  EXPECT_DOUBLE_EQ(geometry.PageHeight(), c.PageHeight);
  const TBox box = geometry.FrameBox(0, c.Frame);
  EXPECT_NEAR(box.X, c.Box.X, 1e-9);
  EXPECT_NEAR(box.Y, c.Box.Y, 1e-9);
  EXPECT_NEAR(box.Width, c.Box.Width, 1e-9);
  EXPECT_NEAR(box.Height, c.Box.Height, 1e-9);
  // Only none_overflows expects true: it is 1000 points wide, centred on an 842-point page at (842
  // - 1000) / 2 = -79.
  EXPECT_EQ(geometry.Overflows(c.Frame), c.Overflows);
}

const TPaper kA4{"A4", 595, 842};

// Traced examples. into_wide_auto turns A4 for the wider frame, scales 100 x 50 to 842 x 421 and
// centres it at y = (595 - 421) / 2 = 87. into_tall_margin fits 100 x 200 into 523 x 770 at a
// scale of 3.85, giving 385 x 770 at x = (595 - 385) / 2 = 105. none_dpi halves the size at 144
// dpi to 50 x 25, at x = (842 - 50) / 2 = 396. no_paper_margin is 7 + 2 × 5 = 17 wide by 3 + 2 × 5
// = 13 high.
INSTANTIATE_TEST_SUITE_P(
    Table, Placing,
    ::testing::Values(
        // A frame wider than high turns the paper on auto and fills its width.
        TPlacingCase{"into_wide_auto", kA4, TOrientation::Auto, TFit::Into, 0, 72, {100, 50}, 842, 595,
                     {0, 87, 842, 421}, false},
        TPlacingCase{"into_wide_portrait", kA4, TOrientation::Portrait, TFit::Into, 0, 72, {100, 50}, 595, 842,
                     {0, 272.25, 595, 297.5}, false},
        TPlacingCase{"into_tall_margin", kA4, TOrientation::Auto, TFit::Into, 36, 72, {100, 200}, 595, 842,
                     {105, 36, 385, 770}, false},
        // Shrink leaves a small frame at its natural size, scales a large one down.
        TPlacingCase{"shrink_small", kA4, TOrientation::Auto, TFit::Shrink, 0, 72, {100, 50}, 842, 595,
                     {371, 272.5, 100, 50}, false},
        TPlacingCase{"shrink_large", kA4, TOrientation::Auto, TFit::Shrink, 0, 72, {1000, 500}, 842, 595,
                     {0, 87, 842, 421}, false},
        TPlacingCase{"none_overflows", kA4, TOrientation::Auto, TFit::None, 0, 72, {1000, 500}, 842, 595,
                     {-79, 47.5, 1000, 500}, true},
        TPlacingCase{"none_dpi", kA4, TOrientation::Landscape, TFit::None, 10, 144, {100, 50}, 842, 595,
                     {396, 285, 50, 25}, false},
        // A 1 x 1 frame is square: portrait, scaled to the page's width.
        TPlacingCase{"one_pixel", kA4, TOrientation::Auto, TFit::Into, 0, 72, {1, 1}, 595, 842,
                     {0, 123.5, 595, 595}, false},
        TPlacingCase{"custom_landscape", TPaper{"", 300, 200}, TOrientation::Landscape, TFit::Into, 0, 72, {10, 10},
                     300, 200, {50, 0, 200, 200}, false},
        // Without a paper the page is the frame at natural size and the margin.
        TPlacingCase{"no_paper_dpi", std::nullopt, TOrientation::Auto, TFit::Into, 0, 144, {100, 50}, 50, 25,
                     {0, 0, 50, 25}, false},
        TPlacingCase{"no_paper_margin", std::nullopt, TOrientation::Auto, TFit::Into, 5, 72, {7, 3}, 17, 13,
                     {5, 5, 7, 3}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(GridGeometry, CellsInReadingOrderOneScaleAndCaptionBands) {
  TPageLayout layout;
  layout.Columns = 3;
  layout.Rows = 2;
  layout.Captions = true;
  layout.Margin = 4;
  // Without a paper: cells of the largest frame at natural size, kCellGap apart.
  const TPageGeometry natural(layout, {40, 30});
  EXPECT_EQ(natural.CellsPerPage(), 6);
  EXPECT_DOUBLE_EQ(natural.PageWidth(), 4 + 3 * 40 + 2 * kCellGap + 4);
  EXPECT_DOUBLE_EQ(natural.PageHeight(), 4 + 2 * (30 + kCaptionBand) + kCellGap + 4);
  EXPECT_DOUBLE_EQ(natural.Scale(), 1);
  // Y counts up from the page's bottom, so the first row's top is the page height less the margin.
  const double top = natural.PageHeight() - 4;
  for (int cell = 0; cell < 6; ++cell) {
    const TBox room = natural.FrameRoom(cell);
    EXPECT_DOUBLE_EQ(room.X, 4 + (cell % 3) * (40 + kCellGap)) << cell;
    // Cell 4, for example, is column 4 % 3 = 1 of row 4 / 3 = 1. Each row sits one room, one
    // caption band and one gap lower than the row above it.
    EXPECT_DOUBLE_EQ(room.Y + room.Height, top - (cell / 3) * (30 + kCaptionBand + kCellGap)) << cell;
    const TBox caption = natural.CaptionBox(cell);
    // The caption band lies directly under its frame's room, not inside it.
    EXPECT_DOUBLE_EQ(caption.Y + caption.Height, room.Y);
    EXPECT_DOUBLE_EQ(caption.Height, kCaptionBand);
  }
  // A smaller frame keeps its size, centred in its room.
  const TBox small = natural.FrameBox(4, {20, 10});
  // The room stays 40 x 30 without the band, so a 20 x 10 frame sits (40 - 20) / 2 = 10 and (30 -
  // 10) / 2 = 10 in from the room's corner.
  const TBox room4 = natural.FrameRoom(4);
  EXPECT_DOUBLE_EQ(small.X, room4.X + 10);
  EXPECT_DOUBLE_EQ(small.Y, room4.Y + 10);
  EXPECT_DOUBLE_EQ(small.Width, 20);

  // On paper every frame takes the scale of the largest; content wider than high
  // turns the paper.
  layout.Paper = kA4;
  layout.Captions = false;
  layout.Margin = 0;
  // Three 40-wide cells side by side are wider than two 30-high rows, so A4 turns to 842 wide.
  const TPageGeometry paper(layout, {40, 30});
  EXPECT_DOUBLE_EQ(paper.PageWidth(), 842);
  const double cellWidth = (842 - 2 * kCellGap) / 3;
  // There are no captions here, so a room takes the whole row's height.
  const double roomHeight = (595 - kCellGap) / 2;
  EXPECT_DOUBLE_EQ(paper.Scale(), std::min(cellWidth / 40, roomHeight / 30));
  // A smaller frame takes the same scale rather than filling its cell.
  EXPECT_DOUBLE_EQ(paper.FrameBox(5, {20, 15}).Width, 20 * paper.Scale());
  // A frame larger than the largest expected is scaled down to its room.
  const TBox larger = paper.FrameBox(0, {80, 30});
  // A frame wider than the largest given would pass its cell at the shared scale, so this one
  // alone is scaled down to the cell's width.
  EXPECT_NEAR(larger.Width, cellWidth, 1e-9);
}

}  // namespace
}  // namespace tarnwell::jobs
