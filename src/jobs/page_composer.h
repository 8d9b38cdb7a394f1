// Frames put on the pages of a page layout (other than frame size): on paper,
// with a margin, at a resolution, several to a page in a grid, with captions.
//
// The frames come one after the other, in the order they would otherwise be pages,
// and fill the cells of a page in reading order; a page is finished
// (TPdfDocument::FinishPage) once its last cell is filled and another frame comes
// (until then its last frame may lend it time), and the last, perhaps partly empty
// page by Finish(). Each frame is drawn as the very image object frame-size pages
// draw (TPdfDocument::ImageForBitmap or ImageForRows, the same samples, mask and
// colour space); only the rectangle it is drawn into differs.
//
// In a slideshow a page shows as long as the frames on it together: its display
// duration is the sum of theirs (those that have one; none when none has), and it
// carries a plain transition when its frames ask for one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "jobs/captions.h"
#include "jobs/conversion_host.h"
#include "jobs/frame_choices.h"
#include "jobs/frame_page.h"
#include "jobs/page_geometry.h"
#include "jobs/page_layout.h"

namespace tarnwell::imaging {
class TMultiFrameImage;
}

namespace tarnwell::pdf {
class TPdfPage;
}

namespace tarnwell::jobs {

// What became of a frame given to TPageComposer::AddFrame.
struct TCellPlacement {
  bool PageAdded = false;  // a page was begun for it
  bool CellTaken = false;  // it took a cell: its picture was made
  // Where its image is drawn on its page (PDF units from the lower left corner),
  // and that page's size, once it took a cell.
  TBox Box;
  double PageWidth = 0;
  double PageHeight = 0;
};

class TPageComposer {
 public:
  // Pages of `layout` (usable: LayoutProblem empty) in `document`. With a grid,
  // every frame takes the scale `largest` sets (the largest frame the document
  // gets: LargestFrame); without one, each page is made for its own frame and
  // `largest` is not used. `fonts` draws the captions when the layout has them
  // and must then outlive the composer; it may be null otherwise.
  TPageComposer(pdf::TPdfDocument& document, const TPageLayout& layout, TPixelSize largest,
                const TCaptionFonts* fonts);

  // Puts the next frame, a picture of `size` pixels, into the next cell, the first
  // of a new page when the page being filled is full (or there is none), with its
  // caption under it. `makeImage` registers the frame's image object (and its mask)
  // in the document and returns its name (TPdfDocument::ImageForBitmap or
  // ImageForRows); it is called once the page is there. The caller makes the
  // picture beforehand, within the deflate pool's room, as frame-size pages do: a
  // picture that cannot be made takes no cell. Raises what `makeImage` and the
  // engine raise: once called, the cell is the frame's, and stays empty when its
  // image fails. `presentation` is the frame's own (its display duration counts
  // towards its page's, also when its image fails). `placed` says what became of
  // the frame.
  void AddFrame(TPixelSize size, const std::function<std::string()>& makeImage, const TFrameCaption& caption,
                const TPagePresentation& presentation, TCellPlacement& placed);
  // The page the last frame went to shows `seconds` longer (a frame after it that
  // repeats it and became no page): its display duration grows by that much. Does
  // nothing before a frame was added or once the page is finished.
  void ExtendLastPage(double seconds);
  // Finishes the page being filled, if any.
  void Finish();

  // The first frame drawn reaching past its room (the fit None), as a sentence for
  // the one notice that says so; nothing while none has. Asked after each frame,
  // it gives the sentence once.
  std::optional<std::string> TakeOverflowNotice();
  // Captions that could not be drawn (no usable font); their frames are drawn.
  int CaptionsLeftOut() const { return captionsLeftOut_; }

 private:
  pdf::TPdfDocument& document_;
  const TPageLayout layout_;
  pdf::TPdfPage* page_ = nullptr;  // the page being filled, or full but not finished
  double pageWidth_ = 0;
  double pageHeight_ = 0;
  // Whether that page has its transition.
  bool pageTransition_ = false;
  std::optional<TPageGeometry> grid_;  // with a grid: one geometry for every page
  std::optional<TCaptionWriter> captions_;
  bool pageOpen_ = false;
  int cell_ = 0;  // the next cell of the open page
  int cellsPerPage_ = 1;
  bool overflowSeen_ = false;
  std::optional<std::string> overflowNotice_;
  int captionsLeftOut_ = 0;
};

// The largest width and the largest height (each on its own) among the frames of
// the ticked rows' files that `choices` select (SelectedFrames), as their pages
// show them: each frame's declared size, or with `asShown` a GIF's logical screen
// (for a file of which some frame is selected). Read with `images` from the files'
// headers and block structure; no pixel is decoded. Files that cannot be opened
// and frames that cannot become pages (a side of 0, too large) do not count; 1 x 1
// when nothing does. Polls `stopRequested` before each file and gives up (with
// what it has) once it says true.
TPixelSize LargestFrame(imaging::TMultiFrameImage& images, const std::vector<TImageListRow>& rows, bool asShown,
                        const TFrameChoices& choices, const std::function<bool()>& stopRequested);

}  // namespace tarnwell::jobs
