/*
 * Places frames one after the other into the cells of PDF pages, and finds the largest frame size
 * a grid is scaled by. TPageComposer keeps at most one open page. AddFrame opens it when needed,
 * takes the next cell, sets the page's duration and transition before the frame's image is made,
 * and then draws the image. A full page is finished only when the next frame arrives, so
 * ExtendLastPage can still add time to it, and Finish closes the last page. LargestFrame gives the
 * size a grid composer takes as `largest`.
 */
#include "jobs/page_composer.h"

#include <algorithm>
#include <utility>

#include "imaging/multi_frame_image.h"
#include "pdf/bitmap.h"
#include "pdf/document.h"
#include "pdf/errors.h"

namespace tarnwell::jobs {

TPageComposer::TPageComposer(pdf::TPdfDocument& document, const TPageLayout& layout, TPixelSize largest,
                             const TCaptionFonts* fonts)
    : document_(document), layout_(layout) {
  // With a grid, one geometry built from the largest frame serves every page; without one,
  // cellsPerPage_ stays 1, so each frame opens a page of its own.
  if (layout_.HasGrid()) {
    grid_.emplace(layout_, largest);
    cellsPerPage_ = grid_->CellsPerPage();
  }
  // When the layout asks for captions but no fonts are given, captions_ stays empty and each
  // frame's caption is counted as left out in AddFrame.
  if (layout_.Captions && fonts != nullptr) captions_.emplace(document_, *fonts);
}

void TPageComposer::AddFrame(TPixelSize size, const std::function<std::string()>& makeImage,
                             const TFrameCaption& caption, const TPagePresentation& presentation,
                             TCellPlacement& placed) {
  // Without a grid each page is made for its frame.
  const TPageGeometry geometry = grid_ ? *grid_ : TPageGeometry(layout_, size);

  // A full page is finished only now that another frame comes: until then its
  // last frame may still lend it time (ExtendLastPage).
  if (pageOpen_ && cell_ >= cellsPerPage_) Finish();
  // The page's size is fixed here by the frame that opens it, and pageTransition_ is reset so each
  // page gets at most one SetTransition call.
  if (!pageOpen_) {
    page_ = document_.AddPage();
    pageOpen_ = true;
    placed.PageAdded = true;
    cell_ = 0;
    pageWidth_ = geometry.PageWidth();
    pageHeight_ = geometry.PageHeight();
    pageTransition_ = false;
    page_->SetPageSize(pageWidth_, pageHeight_);
  }
  // cell_ advances before makeImage runs, so a frame whose image throws still keeps its cell,
  // which then stays empty.
  const int cell = cell_++;
  placed.CellTaken = true;
  placed.Box = geometry.FrameBox(cell, size);
  placed.PageWidth = pageWidth_;
  placed.PageHeight = pageHeight_;

  // The page's entries change as its frames come; they are in place before any
  // image of the frame is made, as on a page of the frame's own.
  if (presentation.DisplaySeconds) ExtendLastPage(*presentation.DisplaySeconds);
  if (presentation.Transition && !pageTransition_) {
    pageTransition_ = true;
    page_->SetTransition("R");
  }

  // If makeImage throws, the cell, the duration and the transition are already recorded, and
  // `placed` tells the caller what stands.
  const std::string name = makeImage();
  const TBox box = placed.Box;
  pdf::TPdfCanvas& canvas = *document_.Canvas();
  canvas.DrawXObject(static_cast<float>(box.X), static_cast<float>(box.Y), static_cast<float>(box.Width),
                     static_cast<float>(box.Height), name);
  // Overflows is true only under the fit None. overflowSeen_ stays set after TakeOverflowNotice
  // empties the notice, so only the first overflowing frame ever builds one.
  if (!overflowSeen_ && geometry.Overflows(size)) {
    overflowSeen_ = true;
    overflowNotice_ = "Frames larger than the page reach past its edges, as the fit \"none\" keeps their size; "
                      "the first is frame " +
                      std::to_string(caption.FrameNumber) + " of " + caption.Path + " (" +
                      std::to_string(size.Width) + " x " + std::to_string(size.Height) + " pixels)";
  }
  if (layout_.Captions) {
    // A missing writer and a failed Draw both count as a caption left out; the frame's image is
    // already drawn either way.
    if (!captions_ || !captions_->Draw(canvas, geometry.CaptionBox(cell), captions_->TextOf(caption))) {
      ++captionsLeftOut_;
    }
  }
}

void TPageComposer::ExtendLastPage(double seconds) {
  // page_ is null before the first frame and after Finish, so time given then is dropped.
  if (page_ == nullptr) return;
  // No duration counts as 0: a 2 s frame followed by a 3 s repeat gives the page 5 s.
  page_->SetDisplayDuration(page_->DisplayDuration().value_or(0) + seconds);
}

void TPageComposer::Finish() {
  // pageOpen_ keeps FinishPage from being called twice for one page.
  if (!pageOpen_) return;
  pageOpen_ = false;
  page_ = nullptr;
  document_.FinishPage();
}

// Returns the notice and leaves none, so a second call gives nothing until another notice is
// built.
std::optional<std::string> TPageComposer::TakeOverflowNotice() { return std::exchange(overflowNotice_, std::nullopt); }

TPixelSize LargestFrame(imaging::TMultiFrameImage& images, const std::vector<TImageListRow>& rows, bool asShown,
                        const TFrameChoices& choices, const std::function<bool()>& stopRequested) {
  // Starting at 1 x 1 gives a usable size when nothing counts. Each side is maximised on its own,
  // so 100x20 and 30x80 give 100x80.
  TPixelSize largest{1, 1};
  const auto take = [&largest](unsigned width, unsigned height) {
    // Sizes with a zero side or more than TBitmap::kMaxPixels pixels cannot become pages and are
    // ignored.
    if (width == 0 || height == 0 || std::uint64_t{width} * height > pdf::TBitmap::kMaxPixels) return;
    largest.Width = std::max<std::uint32_t>(largest.Width, width);
    largest.Height = std::max<std::uint32_t>(largest.Height, height);
  };
  for (const TImageListRow& row : rows) {
    if (!row.Ticked) continue;
    if (stopRequested()) break;
    try {
      images.OpenMultiFrameImage(row.Path, imaging::TDamagedGif::WholeFrames);
      const std::vector<int> selected = SelectedFrames(choices, images.FrameCount());
      // The logical screen is used only with asShown and a non-empty screen, and then only if some
      // frame is selected; otherwise each selected frame's declared size counts.
      const auto screen = asShown ? images.LogicalScreen() : std::nullopt;
      if (screen && screen->Width > 0 && screen->Height > 0) {
        if (!selected.empty()) take(screen->Width, screen->Height);
      } else {
        for (const int frame : selected) {
          if (const auto size = images.DeclaredFrameSize(frame)) take(size->Width, size->Height);
        }
      }
    } catch (const std::exception&) {
      // A file that cannot be read gives no page, and so no size.
    }
  }
  // Closed once after the loop, whether the loop ran through, was stopped, or the last file
  // failed.
  images.CloseMultiFrameImage();
  return largest;
}

}  // namespace tarnwell::jobs
