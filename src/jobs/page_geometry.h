// Where frames go on the pages of a layout: the pages' size, the cells of a grid,
// the one scale of every frame and each frame's rectangle. Pure arithmetic in PDF
// units, the origin at a page's lower-left corner.
//
// A page holds Columns x Rows cells (one cell without a grid), filled row by row
// from the top left. The cells are equal and kCellGap apart; a cell is the room for
// a frame, with a caption band of kCaptionBand under it when captions are on. Each
// frame is centred in its room.
//
// All frames share one scale, set by the largest frame the pages are made for: with
// a paper, the largest frame scaled as the fit says (into: to fill its room; shrink:
// the same but never enlarged; none: natural size); without a paper, natural size,
// the page just large enough for its cells and the margin. Natural size is one
// pixel to 72 / Dpi PDF units.
//
// The paper turns as the orientation says; on Auto it is landscape when the cells'
// content at natural size (the largest frame in every cell) is wider than high.
#pragma once

#include <cstdint>

#include "jobs/page_layout.h"

namespace tarnwell::jobs {

struct TPixelSize {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  bool operator==(const TPixelSize&) const = default;
};

// A rectangle on a page, PDF units, (X, Y) its lower-left corner.
struct TBox {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
};

class TPageGeometry {
 public:
  // The pages of `layout` for frames of at most `largest` pixels (both sides at
  // least 1; a side of 0 counts as 1). The layout must be usable (LayoutProblem
  // empty).
  TPageGeometry(const TPageLayout& layout, TPixelSize largest);

  // Whether a usable paper and margin leave room for the cells of `layout` (and
  // their captions) in every orientation the layout may give the paper: each cell's
  // room for a frame at least one unit across and high. True without a paper.
  static bool LeavesRoom(const TPageLayout& layout);

  double PageWidth() const { return pageWidth_; }
  double PageHeight() const { return pageHeight_; }
  int CellsPerPage() const { return columns_ * rows_; }
  // PDF units a pixel, for every frame.
  double Scale() const { return scale_; }

  // The rectangle of a frame of `frame` pixels in cell `cell` (0-based, reading
  // order), centred in the cell's room. A frame larger than the largest one the
  // pages were made for is scaled down to its room, unless the fit is None (with
  // a paper).
  TBox FrameBox(int cell, TPixelSize frame) const;
  // The cell's room for its frame.
  TBox FrameRoom(int cell) const;
  // The band under the cell's room where its caption goes (of height 0 without
  // captions).
  TBox CaptionBox(int cell) const;
  // Whether a frame of that size reaches past its room: only with a paper and the
  // fit None, for a frame larger than the room at natural size.
  bool Overflows(TPixelSize frame) const;

 private:
  int columns_ = 1;
  int rows_ = 1;
  double margin_ = 0;
  double band_ = 0;
  double pageWidth_ = 0;
  double pageHeight_ = 0;
  double cellWidth_ = 0;
  double roomHeight_ = 0;  // the cell's room for a frame; the cell is this plus band_
  double scale_ = 1;
  bool clampToRoom_ = true;
};

}  // namespace tarnwell::jobs
