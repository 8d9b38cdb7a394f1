/*
 * Works out where frames and captions sit on the pages of a layout. Without paper, the page grows
 * to fit a grid of cells, each as large as the largest frame at the layout's DPI. With paper, the
 * page takes the paper's sides (under Auto, turned by the content's shape), the cells are divided
 * out of it, and the fit picks a scale. FrameRoom, CaptionBox and FrameBox map a cell index,
 * counted in reading order from the top left, to rectangles in PDF units from the lower left
 * corner.
 */
#include "jobs/page_geometry.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace tarnwell::jobs {

namespace {

// Rounding slack when a frame is compared with its room.
constexpr double kSlack = 1e-6;

// Columns and Rows stay 1 without a grid; Band is the height kept under each frame for its
// caption, 0 without captions.
struct TGrid {
  int Columns = 1;
  int Rows = 1;
  double Band = 0;
};

TGrid GridOf(const TPageLayout& layout) {
  TGrid grid;
  if (layout.HasGrid()) {
    grid.Columns = layout.Columns;
    grid.Rows = layout.Rows;
  }
  if (layout.Captions) grid.Band = kCaptionBand;
  return grid;
}

// The paper's sides as the page has them: portrait with the shorter side across.
std::pair<double, double> PaperSides(const TPaper& paper, bool landscape) {
  // The sides are sorted first, so paper given either way round yields the same page.
  const double shorter = std::min(paper.Width, paper.Height);
  const double longer = std::max(paper.Width, paper.Height);
  return landscape ? std::pair{longer, shorter} : std::pair{shorter, longer};
}

// A cell's width and its room's height on a page of that size.
std::pair<double, double> CellOn(double pageWidth, double pageHeight, double margin, const TGrid& grid) {
  // Gaps lie only between cells, so n columns share n-1 gaps, and the same holds for rows.
  const double width = (pageWidth - 2 * margin - (grid.Columns - 1) * kCellGap) / grid.Columns;
  const double height = (pageHeight - 2 * margin - (grid.Rows - 1) * kCellGap) / grid.Rows;
  // The caption band comes out of the height, so the second value is the room for the frame alone.
  return {width, height - grid.Band};
}

}  // namespace

bool TPageGeometry::LeavesRoom(const TPageLayout& layout) {
  if (!layout.Paper) return true;
  const TGrid grid = GridOf(layout);
  const auto roomy = [&](bool landscape) {
    const auto [width, height] = PaperSides(*layout.Paper, landscape);
    const auto [cellWidth, roomHeight] = CellOn(width, height, layout.Margin, grid);
    return cellWidth >= 1 && roomHeight >= 1;
  };
  switch (layout.Orientation) {
    case TOrientation::Portrait:
      return roomy(false);
    case TOrientation::Landscape:
      return roomy(true);
    case TOrientation::Auto:
      break;
  }
  // Auto may pick either orientation later, so both must leave room.
  return roomy(false) && roomy(true);
}

TPageGeometry::TPageGeometry(const TPageLayout& layout, TPixelSize largest) {
  const TGrid grid = GridOf(layout);
  columns_ = grid.Columns;
  rows_ = grid.Rows;
  band_ = grid.Band;
  margin_ = layout.Margin;
  // natural is PDF units per pixel: at a Dpi equal to kUnitsPerInch, one pixel is one unit.
  const double natural = kUnitsPerInch / layout.Dpi;
  // Sides are at least 1 pixel, so the fitting ratio below never divides by zero.
  const double largestWidth = std::max<std::uint32_t>(largest.Width, 1) * natural;
  const double largestHeight = std::max<std::uint32_t>(largest.Height, 1) * natural;

  // Without paper, each cell is the largest frame at natural size and the page is built outward
  // from the cells, so nothing is scaled or clamped.
  if (!layout.Paper) {
    scale_ = natural;
    cellWidth_ = largestWidth;
    roomHeight_ = largestHeight;
    pageWidth_ = 2 * margin_ + columns_ * cellWidth_ + (columns_ - 1) * kCellGap;
    pageHeight_ = 2 * margin_ + rows_ * (roomHeight_ + band_) + (rows_ - 1) * kCellGap;
    return;
  }

  bool landscape = layout.Orientation == TOrientation::Landscape;
  if (layout.Orientation == TOrientation::Auto) {
    const double contentWidth = columns_ * largestWidth + (columns_ - 1) * kCellGap;
    const double contentHeight = rows_ * (largestHeight + band_) + (rows_ - 1) * kCellGap;
    // Landscape is chosen only when the content at natural size is wider than it is tall; square
    // content stays portrait.
    landscape = contentWidth > contentHeight;
  }
  std::tie(pageWidth_, pageHeight_) = PaperSides(*layout.Paper, landscape);
  std::tie(cellWidth_, roomHeight_) = CellOn(pageWidth_, pageHeight_, margin_, grid);

  // fitting makes the largest frame just fill a cell: with a 200x300 cell and a 400x300 frame it
  // is min(0.5, 1) = 0.5. Into uses it even to enlarge, Shrink caps it at 1, and None keeps the
  // natural size.
  const double fitting = std::min(cellWidth_ / largestWidth, roomHeight_ / largestHeight);
  switch (layout.Fit) {
    case TFit::Into:
      scale_ = natural * fitting;
      break;
    case TFit::Shrink:
      scale_ = natural * std::min(1.0, fitting);
      break;
    case TFit::None:
      scale_ = natural;
      clampToRoom_ = false;
      break;
  }
}

TBox TPageGeometry::FrameRoom(int cell) const {
  // Cells fill each row left to right from the top: with 3 columns, cell 4 is column 1 of row 1.
  const int column = cell % columns_;
  const int row = cell / columns_;
  // Rows are counted down from the top edge, as the PDF y axis points up; each row takes its room,
  // its band and one gap.
  const double top = pageHeight_ - margin_ - row * (roomHeight_ + band_ + kCellGap);
  return TBox{margin_ + column * (cellWidth_ + kCellGap), top - roomHeight_, cellWidth_, roomHeight_};
}

TBox TPageGeometry::CaptionBox(int cell) const {
  const TBox room = FrameRoom(cell);
  // The caption band lies directly under the frame's room and has the same width.
  return TBox{room.X, room.Y - band_, room.Width, band_};
}

TBox TPageGeometry::FrameBox(int cell, TPixelSize frame) const {
  const TBox room = FrameRoom(cell);
  double width = frame.Width * scale_;
  double height = frame.Height * scale_;
  // Only while clamping does a frame larger than its room (beyond kSlack) shrink evenly. With a
  // 100x100 room, a 200x50 frame becomes 100x25 and is centred 37.5 units up.
  if (clampToRoom_ && (width > room.Width + kSlack || height > room.Height + kSlack)) {
    const double shrink = std::min(room.Width / width, room.Height / height);
    width *= shrink;
    height *= shrink;
  }
  return TBox{room.X + (room.Width - width) / 2, room.Y + (room.Height - height) / 2, width, height};
}

bool TPageGeometry::Overflows(TPixelSize frame) const {
  // Can be true only under the fit None, as every other fit clamps frames to their room.
  return !clampToRoom_ && (frame.Width * scale_ > cellWidth_ + kSlack || frame.Height * scale_ > roomHeight_ + kSlack);
}

}  // namespace tarnwell::jobs
