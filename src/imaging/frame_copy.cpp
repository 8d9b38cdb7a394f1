#include "imaging/frame_copy.h"

#include <cstring>
#include <new>
#include <vector>

#include "imaging/multi_frame_image.h"

namespace tarnwell::imaging {

TFrameCopy::TFrameCopy(const TMultiFrameImage& image) : copy_(FreeImage_Clone(image.DecodedFrame())) {
  if (copy_ == nullptr) throw std::bad_alloc();
  palette_ = DevicePalette(copy_, 0);
}

TFrameCopy::~TFrameCopy() { FreeImage_Unload(copy_); }

bool TFrameCopy::SameColours(const TMultiFrameImage& image) const {
  FIBITMAP* const frame = image.DecodedFrame();
  const unsigned width = FreeImage_GetWidth(frame);
  const unsigned height = FreeImage_GetHeight(frame);
  if (width != FreeImage_GetWidth(copy_) || height != FreeImage_GetHeight(copy_)) return false;
  const TDevicePalette palette = DevicePalette(frame, 0);
  // Frames of one file mostly share their palette and depth: equal indices then
  // mean equal colours, and only rows whose indices differ are looked at closer.
  const bool sameIndexing = FreeImage_GetBPP(frame) == 8 && FreeImage_GetBPP(copy_) == 8 && palette == palette_;
  std::vector<std::uint8_t> then(3 * std::size_t{width});
  std::vector<std::uint8_t> now(3 * std::size_t{width});
  for (unsigned y = 0; y < height; ++y) {
    // Row y from the top; FreeImage keeps rows bottom-up.
    const int stored = static_cast<int>(height - 1 - y);
    if (sameIndexing &&
        std::memcmp(FreeImage_GetScanLine(copy_, stored), FreeImage_GetScanLine(frame, stored), width) == 0) {
      continue;
    }
    FrameRowRgb(copy_, y, palette_, then.data());
    FrameRowRgb(frame, y, palette, now.data());
    if (then != now) return false;
  }
  return true;
}

}  // namespace tarnwell::imaging
