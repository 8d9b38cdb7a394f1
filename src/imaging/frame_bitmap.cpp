// CreateFrameBitmap: a locked FreeImage frame turned into a display-format bitmap.
//
// FreeImage keeps a frame as a DIB: rows bottom-up, each padded to 32 bits, palette
// frames with 1, 4 or 8 bits a pixel (high bits first) and a table of RGBQUADs.
// The bitmap gets the colour each index names, row 0 at the top.
#include <FreeImage.h>

#include <array>
#include <cstring>
#include <new>

#include "imaging/errors.h"
#include "imaging/multi_frame_image.h"

namespace tarnwell::imaging {
namespace {

using pdf::TBitmap;

// A pfDevice pixel: blue, green, red, unused.
using DevicePixel = std::array<std::uint8_t, 4>;

// The frame's palette as device pixels; entries past the frame's table stay black,
// so a damaged index can never read outside the table.
std::array<DevicePixel, 256> DevicePalette(FIBITMAP* page) {
  std::array<DevicePixel, 256> lookup{};
  const RGBQUAD* palette = FreeImage_GetPalette(page);
  const unsigned used = palette ? FreeImage_GetColorsUsed(page) : 0;
  for (unsigned i = 0; i < used && i < lookup.size(); ++i) {
    lookup[i] = {palette[i].rgbBlue, palette[i].rgbGreen, palette[i].rgbRed, 0};
  }
  return lookup;
}

void ConvertPaletteRow(const BYTE* source, unsigned bpp, unsigned width,
                       const std::array<DevicePixel, 256>& lookup, std::uint8_t* target) {
  const unsigned perByte = 8 / bpp;
  const unsigned mask = (1u << bpp) - 1;
  for (unsigned x = 0; x < width; ++x) {
    const unsigned shift = 8 - bpp * (x % perByte + 1);
    const unsigned index = (source[x / perByte] >> shift) & mask;
    std::memcpy(target + 4 * std::size_t{x}, lookup[index].data(), 4);
  }
}

void ConvertRgbRow(const BYTE* source, unsigned bytesPerPixel, unsigned width, std::uint8_t* target) {
  for (unsigned x = 0; x < width; ++x) {
    const BYTE* pixel = source + std::size_t{x} * bytesPerPixel;
    std::uint8_t* out = target + 4 * std::size_t{x};
    out[0] = pixel[FI_RGBA_BLUE];
    out[1] = pixel[FI_RGBA_GREEN];
    out[2] = pixel[FI_RGBA_RED];
    out[3] = 0;
  }
}

}  // namespace

void TMultiFrameImage::ThrowForSize(const TFrameSize& size) const {
  std::string name = FrameName();
  name[0] = 'F';
  const std::string pixels = std::to_string(size.Width) + " x " + std::to_string(size.Height);
  if (size.Width == 0 || size.Height == 0) throw EImageError(name + " has no pixels (" + pixels + ")");
  throw EImageError(name + " is too large (" + pixels + " pixels)");
}

std::unique_ptr<pdf::TBitmap> TMultiFrameImage::CreateFrameBitmap() const {
  std::lock_guard hold(FrameAccessLock);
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

  std::unique_ptr<TBitmap> bitmap;
  try {
    bitmap = std::make_unique<TBitmap>(static_cast<int>(width), static_cast<int>(height),
                                       pdf::TPixelFormat::pfDevice);
  } catch (const std::bad_alloc&) {
    throw EImageError("Not enough memory for " + FrameName());
  }
  const std::array<DevicePixel, 256> lookup = DevicePalette(page);
  for (unsigned row = 0; row < height; ++row) {
    // FreeImage's line 0 is the bottom row.
    const BYTE* source = FreeImage_GetScanLine(page, static_cast<int>(height - 1 - row));
    std::uint8_t* target = bitmap->ScanLine(static_cast<int>(row));
    if (palette) {
      ConvertPaletteRow(source, bpp, width, lookup, target);
    } else {
      ConvertRgbRow(source, bpp / 8, width, target);
    }
  }
  return bitmap;
}

}  // namespace tarnwell::imaging
