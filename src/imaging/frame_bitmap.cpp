// CreateFrameBitmap: a locked FreeImage frame turned into a display-format bitmap
// that shows the colour each index names, row 0 at the top.
#include <FreeImage.h>

#include <new>

#include "imaging/errors.h"
#include "imaging/frame_pixels.h"
#include "imaging/multi_frame_image.h"

namespace tarnwell::imaging {

using pdf::TBitmap;

namespace {

// The pixel format of a frame bitmap: palette indices are kept only for a palette
// frame.
pdf::TPixelFormat FrameBitmapFormat(bool keepIndices, unsigned bitsPerPixel) {
  return keepIndices && bitsPerPixel <= 8 ? pdf::TPixelFormat::pf8bit : pdf::TPixelFormat::pfDevice;
}

}  // namespace

void TMultiFrameImage::ThrowForSize(const TFrameSize& size) const {
  std::string name = FrameName();
  name[0] = 'F';
  const std::string pixels = std::to_string(size.Width) + " x " + std::to_string(size.Height);
  if (size.Width == 0 || size.Height == 0) throw EImageError(name + " has no pixels (" + pixels + ")");
  throw EImageError(name + " is too large (" + pixels + " pixels)");
}

FIBITMAP* TMultiFrameImage::DecodedFrame() const {
  if (!currentImage_) throw EImageError("Cannot decode a frame: no image is open");
  FIBITMAP* const page = currentPage_;
  if (!page && refusedSize_) ThrowForSize(*refusedSize_);
  // FreeImage reads other types page by page only where they can hold several
  // pictures; for its single-picture types it gives no page at all.
  if (!page && libraryGaveNothing_ && imageType_ != FIF_GIF && frameCount_ == 1) throw EImageError(NotAGifText());
  if (!page || !FreeImage_HasPixels(page) || !FreeImage_GetBits(page)) {
    throw EImageError("Cannot decode " + FrameName());
  }
  const unsigned width = FreeImage_GetWidth(page);
  const unsigned height = FreeImage_GetHeight(page);
  const unsigned bpp = FreeImage_GetBPP(page);
  if (std::uint64_t{width} * height > TBitmap::kMaxPixels) ThrowForSize({width, height});
  const bool palette = bpp == 1 || bpp == 4 || bpp == 8;
  if (FreeImage_GetImageType(page) != FIT_BITMAP || !(palette || bpp == 24 || bpp == 32)) {
    throw EImageError("Cannot read the " + std::to_string(bpp) + "-bit pixels of " + FrameName());
  }
  return page;
}

std::unique_ptr<pdf::TBitmap> TMultiFrameImage::CreateFrameBitmap(bool keepIndices) const {
  FIBITMAP* const page = DecodedFrame();
  const unsigned width = FreeImage_GetWidth(page);
  const unsigned height = FreeImage_GetHeight(page);
  const pdf::TPixelFormat format = FrameBitmapFormat(keepIndices, FreeImage_GetBPP(page));

  std::unique_ptr<TBitmap> bitmap;
  try {
    bitmap = std::make_unique<TBitmap>(static_cast<int>(width), static_cast<int>(height), format);
  } catch (const std::bad_alloc&) {
    throw EImageError("Not enough memory for " + FrameName());
  }
  if (format == pdf::TPixelFormat::pf8bit) {
    FramePalette(page, bitmap->Palette());
    for (unsigned row = 0; row < height; ++row) FrameRowIndices(page, row, bitmap->ScanLine(static_cast<int>(row)));
    return bitmap;
  }
  const TDevicePalette palette = DevicePalette(page, 0);
  for (unsigned row = 0; row < height; ++row) {
    ConvertFrameRow(page, row, palette, 0, bitmap->ScanLine(static_cast<int>(row)));
  }
  return bitmap;
}

std::uint64_t TMultiFrameImage::FrameBitmapBytes(bool keepIndices) const {
  return TBitmap::PixelBytes(FrameWidth(), FrameHeight(), FrameBitmapFormat(keepIndices, FrameBitsPerPixel()));
}

}  // namespace tarnwell::imaging
