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
  if (layout_.HasGrid()) {
    grid_.emplace(layout_, largest);
    cellsPerPage_ = grid_->CellsPerPage();
  }
  if (layout_.Captions && fonts != nullptr) captions_.emplace(document_, *fonts);
}

void TPageComposer::AddFrame(TPixelSize size, const std::function<std::string()>& makeImage,
                             const TFrameCaption& caption, bool& pageAdded) {
  // Without a grid each page is made for its frame.
  const TPageGeometry geometry = grid_ ? *grid_ : TPageGeometry(layout_, size);

  if (!pageOpen_) {
    pdf::TPdfPage* const page = document_.AddPage();
    pageOpen_ = true;
    pageAdded = true;
    cell_ = 0;
    page->SetPageSize(geometry.PageWidth(), geometry.PageHeight());
  }
  const int cell = cell_++;
  // The page is finished once its last cell is taken, whether or not the frame's
  // image could be drawn there.
  struct TFinishWhenFull {
    TPageComposer& Composer;
    ~TFinishWhenFull() {
      if (Composer.cell_ >= Composer.cellsPerPage_) Composer.Finish();
    }
  } finishWhenFull{*this};

  const std::string name = makeImage();
  const TBox box = geometry.FrameBox(cell, size);
  pdf::TPdfCanvas& canvas = *document_.Canvas();
  canvas.DrawXObject(static_cast<float>(box.X), static_cast<float>(box.Y), static_cast<float>(box.Width),
                     static_cast<float>(box.Height), name);
  if (!overflowSeen_ && geometry.Overflows(size)) {
    overflowSeen_ = true;
    overflowNotice_ = "Frames larger than the page reach past its edges, as the fit \"none\" keeps their size; "
                      "the first is frame " +
                      std::to_string(caption.FrameNumber) + " of " + caption.Path + " (" +
                      std::to_string(size.Width) + " x " + std::to_string(size.Height) + " pixels)";
  }
  if (layout_.Captions) {
    if (!captions_ || !captions_->Draw(canvas, geometry.CaptionBox(cell), captions_->TextOf(caption))) {
      ++captionsLeftOut_;
    }
  }
}

void TPageComposer::Finish() {
  if (!pageOpen_) return;
  pageOpen_ = false;
  document_.FinishPage();
}

std::optional<std::string> TPageComposer::TakeOverflowNotice() { return std::exchange(overflowNotice_, std::nullopt); }

TPixelSize LargestFrame(imaging::TMultiFrameImage& images, const std::vector<TImageListRow>& rows, bool asShown,
                        const std::function<bool()>& stopRequested) {
  TPixelSize largest{1, 1};
  const auto take = [&largest](unsigned width, unsigned height) {
    if (width == 0 || height == 0 || std::uint64_t{width} * height > pdf::TBitmap::kMaxPixels) return;
    largest.Width = std::max<std::uint32_t>(largest.Width, width);
    largest.Height = std::max<std::uint32_t>(largest.Height, height);
  };
  for (const TImageListRow& row : rows) {
    if (!row.Ticked) continue;
    if (stopRequested()) break;
    try {
      images.OpenMultiFrameImage(row.Path, imaging::TDamagedGif::WholeFrames);
      const int count = images.FrameCount();
      const auto screen = asShown ? images.LogicalScreen() : std::nullopt;
      if (screen && screen->Width > 0 && screen->Height > 0) {
        if (count > 0) take(screen->Width, screen->Height);
      } else {
        for (int frame = 0; frame < count; ++frame) {
          if (const auto size = images.DeclaredFrameSize(frame)) take(size->Width, size->Height);
        }
      }
    } catch (const std::exception&) {
      // A file that cannot be read gives no page, and so no size.
    }
  }
  images.CloseMultiFrameImage();
  return largest;
}

}  // namespace tarnwell::jobs
