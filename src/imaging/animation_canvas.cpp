#include "imaging/animation_canvas.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstring>

#include "imaging/frame_pixels.h"

namespace tarnwell::imaging {
namespace {

constexpr unsigned kRestoreBackground = 2;
constexpr unsigned kRestorePrevious = 3;
constexpr std::uint8_t kOpaque = 0xFF;

// An animation value FreeImage keeps for a frame ("FrameLeft", "DisposalMethod"),
// 0 when it keeps none.
unsigned AnimationValue(FIBITMAP* page, const char* key) {
  FITAG* tag = nullptr;
  if (!FreeImage_GetMetadata(FIMD_ANIMATION, page, key, &tag) || tag == nullptr) return 0;
  const void* value = FreeImage_GetTagValue(tag);
  if (value == nullptr) return 0;
  switch (FreeImage_GetTagType(tag)) {
    case FIDT_BYTE: return *static_cast<const BYTE*>(value);
    case FIDT_SHORT: return *static_cast<const WORD*>(value);
    default: return 0;
  }
}

}  // namespace

TAnimationCanvas::TAnimationCanvas(TMultiFrameImage::TFrameSize screen) : screen_(screen) {}

void TAnimationCanvas::DrawFrame(const TMultiFrameImage& image) {
  FIBITMAP* const page = image.DecodedFrame();
  const unsigned left = AnimationValue(page, "FrameLeft");
  const unsigned top = AnimationValue(page, "FrameTop");
  const unsigned width = FreeImage_GetWidth(page);
  const unsigned height = FreeImage_GetHeight(page);
  if (!canvas_) {
    const TMultiFrameImage::TFrameSize size{screen_.Width != 0 ? screen_.Width : left + width,
                                            screen_.Height != 0 ? screen_.Height : top + height};
    // The page is the screen: one too large is refused as a frame that large is.
    if (std::uint64_t{size.Width} * size.Height > pdf::TBitmap::kMaxPixels) image.ThrowForSize(size);
    canvas_ = std::make_unique<pdf::TBitmap>(static_cast<int>(size.Width), static_cast<int>(size.Height),
                                             pdf::TPixelFormat::pfDevice);
    screen_ = size;
  }
  Dispose();
  const TRect rect{std::min(left, screen_.Width), std::min(top, screen_.Height),
                   static_cast<unsigned>(std::min<std::uint64_t>(std::uint64_t{left} + width, screen_.Width)),
                   static_cast<unsigned>(std::min<std::uint64_t>(std::uint64_t{top} + height, screen_.Height))};
  const unsigned disposal = AnimationValue(page, "DisposalMethod");
  if (disposal == kRestorePrevious) CopyRect(rect, true);
  Draw(page, rect);
  disposal_ = disposal;
  drawn_ = rect;
}

void TAnimationCanvas::Dispose() {
  if (disposal_ == kRestoreBackground) {
    for (unsigned y = drawn_.Top; y < drawn_.Bottom; ++y) {
      std::memset(canvas_->ScanLine(static_cast<int>(y)) + 4 * std::size_t{drawn_.Left}, 0,
                  4 * std::size_t{drawn_.Right - drawn_.Left});
    }
    opaque_ = false;
  } else if (disposal_ == kRestorePrevious) {
    CopyRect(drawn_, false);
    opaque_ = false;
  }
  disposal_ = 0;
}

void TAnimationCanvas::CopyRect(const TRect& rect, bool save) {
  const std::size_t rowBytes = 4 * std::size_t{rect.Right - rect.Left};
  if (save) saved_.resize(rowBytes * (rect.Bottom - rect.Top));
  if (rowBytes == 0) return;
  for (unsigned y = rect.Top; y < rect.Bottom; ++y) {
    std::uint8_t* const onCanvas = canvas_->ScanLine(static_cast<int>(y)) + 4 * std::size_t{rect.Left};
    std::uint8_t* const kept = saved_.data() + rowBytes * (y - rect.Top);
    if (save) {
      std::memcpy(kept, onCanvas, rowBytes);
    } else {
      std::memcpy(onCanvas, kept, rowBytes);
    }
  }
}

void TAnimationCanvas::Draw(FIBITMAP* page, const TRect& rect) {
  // Every pixel is opaque but those of the transparent colour, whose fourth byte
  // is 0 in this palette: those leave the canvas as it is.
  TDevicePalette palette = DevicePalette(page, kOpaque);
  const int transparent = FreeImage_GetTransparentIndex(page);
  const bool keyed = transparent >= 0 && transparent < static_cast<int>(palette.size());
  if (keyed) palette[static_cast<std::size_t>(transparent)][3] = 0;
  const std::size_t count = rect.Right - rect.Left;
  if (count == 0) return;
  row_.resize(4 * std::size_t{FreeImage_GetWidth(page)});
  // A rectangle that is not empty starts at the frame's own top left corner.
  for (unsigned y = rect.Top; y < rect.Bottom; ++y) {
    ConvertFrameRow(page, y - rect.Top, palette, kOpaque, row_.data());
    std::uint8_t* const target = canvas_->ScanLine(static_cast<int>(y)) + 4 * std::size_t{rect.Left};
    if (!keyed) {
      std::memcpy(target, row_.data(), 4 * count);
      continue;
    }
    for (std::size_t x = 0; x < count; ++x) {
      if (row_[4 * x + 3] != 0) std::memcpy(target + 4 * x, row_.data() + 4 * x, 4);
    }
  }
}

TShownFrame TAnimationCanvas::Shown() {
  TShownFrame shown;
  if (!canvas_) return shown;
  shown.Pixels = std::make_unique<pdf::TBitmap>(*canvas_);
  const int width = canvas_->Width();
  const int height = canvas_->Height();
  const auto transparentAt = [this](int x, int y) { return canvas_->ScanLine(y)[4 * std::size_t(x) + 3] == 0; };
  for (int y = 0; y < height && !opaque_ && !shown.Mask; ++y) {
    for (int x = 0; x < width; ++x) {
      if (transparentAt(x, y)) {
        shown.Mask = std::make_unique<pdf::TBitmap>(width, height, pdf::TPixelFormat::pf1bit);
        break;
      }
    }
  }
  // Drawing never makes a pixel transparent: until a frame is disposed of, a canvas
  // without transparent pixels stays so.
  opaque_ = !shown.Mask;
  if (opaque_) return shown;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* const bits = shown.Mask->ScanLine(y);
    for (int x = 0; x < width; ++x) {
      if (transparentAt(x, y)) bits[x >> 3] = static_cast<std::uint8_t>(bits[x >> 3] | 0x80 >> (x & 7));
    }
  }
  return shown;
}

std::uint64_t TAnimationCanvas::ShownBytes() const {
  if (!canvas_) return 0;
  const std::uint64_t width = static_cast<std::uint64_t>(canvas_->Width());
  const std::uint64_t height = static_cast<std::uint64_t>(canvas_->Height());
  return pdf::TBitmap::PixelBytes(width, height, pdf::TPixelFormat::pfDevice) +
         pdf::TBitmap::PixelBytes(width, height, pdf::TPixelFormat::pf1bit);
}

}  // namespace tarnwell::imaging
