#include "imaging/frame_timing.h"

#include <FreeImage.h>

#include <cstdint>
#include <mutex>

namespace tarnwell::imaging {

int FrameDelayCentiseconds(const TMultiFrameImage& image) {
  std::lock_guard hold(image.FrameAccessLock);
  FIBITMAP* const page = image.CurrentPage();
  if (page == nullptr) return 0;
  FITAG* tag = nullptr;
  if (!FreeImage_GetMetadata(FIMD_ANIMATION, page, "FrameTime", &tag) || tag == nullptr) return 0;
  const void* const value = FreeImage_GetTagValue(tag);
  if (value == nullptr || FreeImage_GetTagType(tag) != FIDT_LONG || FreeImage_GetTagCount(tag) != 1) return 0;
  // A GIF's delay is a 16-bit count of hundredths, so the milliseconds fit; a
  // negative value, which no GIF gives, counts as none.
  const std::int32_t milliseconds = *static_cast<const std::int32_t*>(value);
  return milliseconds > 0 ? milliseconds / 10 : 0;
}

}  // namespace tarnwell::imaging
