#include "imaging/frame_pixels.h"

#include <cstddef>
#include <cstring>

namespace tarnwell::imaging {
namespace {

// Row `row` of the frame, counted from the top: FreeImage's line 0 is the bottom row.
const BYTE* SourceRow(FIBITMAP* page, unsigned row) {
  return FreeImage_GetScanLine(page, static_cast<int>(FreeImage_GetHeight(page) - 1 - row));
}

// The index of pixel `x` of a row of 1, 4 or 8 bits a pixel, high bits first.
unsigned PaletteIndex(const BYTE* row, unsigned bpp, unsigned x) {
  const unsigned perByte = 8 / bpp;
  const unsigned shift = 8 - bpp * (x % perByte + 1);
  return (row[x / perByte] >> shift) & ((1u << bpp) - 1);
}

}  // namespace

TDevicePalette DevicePalette(FIBITMAP* page, std::uint8_t fourth) {
  TDevicePalette lookup;
  lookup.fill({0, 0, 0, fourth});
  const RGBQUAD* palette = FreeImage_GetPalette(page);
  const unsigned used = palette ? FreeImage_GetColorsUsed(page) : 0;
  for (unsigned i = 0; i < used && i < lookup.size(); ++i) {
    lookup[i] = {palette[i].rgbBlue, palette[i].rgbGreen, palette[i].rgbRed, fourth};
  }
  return lookup;
}

void FramePalette(FIBITMAP* page, std::array<pdf::TPaletteEntry, 256>& palette) {
  const TDevicePalette lookup = DevicePalette(page, 0);
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = {lookup[i][2], lookup[i][1], lookup[i][0]};
}

void FrameRowIndices(FIBITMAP* page, unsigned row, std::uint8_t* target) {
  const unsigned width = FreeImage_GetWidth(page);
  const unsigned bpp = FreeImage_GetBPP(page);
  const BYTE* source = SourceRow(page, row);
  if (bpp == 8) {
    std::memcpy(target, source, width);
    return;
  }
  for (unsigned x = 0; x < width; ++x) target[x] = static_cast<std::uint8_t>(PaletteIndex(source, bpp, x));
}

void ConvertFrameRow(FIBITMAP* page, unsigned row, const TDevicePalette& palette, std::uint8_t fourth,
                     std::uint8_t* target) {
  const unsigned width = FreeImage_GetWidth(page);
  const unsigned bpp = FreeImage_GetBPP(page);
  const BYTE* source = SourceRow(page, row);
  if (bpp <= 8) {
    for (unsigned x = 0; x < width; ++x) {
      std::memcpy(target + 4 * std::size_t{x}, palette[PaletteIndex(source, bpp, x)].data(), 4);
    }
    return;
  }
  const unsigned bytesPerPixel = bpp / 8;
  for (unsigned x = 0; x < width; ++x) {
    const BYTE* pixel = source + std::size_t{x} * bytesPerPixel;
    std::uint8_t* out = target + 4 * std::size_t{x};
    out[0] = pixel[FI_RGBA_BLUE];
    out[1] = pixel[FI_RGBA_GREEN];
    out[2] = pixel[FI_RGBA_RED];
    out[3] = fourth;
  }
}

void FrameRowRgb(FIBITMAP* page, unsigned row, const TDevicePalette& palette, std::uint8_t* target) {
  const unsigned width = FreeImage_GetWidth(page);
  const unsigned bpp = FreeImage_GetBPP(page);
  const BYTE* source = SourceRow(page, row);
  if (bpp <= 8) {
    for (unsigned x = 0; x < width; ++x, target += 3) {
      const TDevicePixel& pixel = palette[bpp == 8 ? source[x] : PaletteIndex(source, bpp, x)];
      target[0] = pixel[2];
      target[1] = pixel[1];
      target[2] = pixel[0];
    }
    return;
  }
  const unsigned bytesPerPixel = bpp / 8;
  for (unsigned x = 0; x < width; ++x, target += 3) {
    const BYTE* pixel = source + std::size_t{x} * bytesPerPixel;
    target[0] = pixel[FI_RGBA_RED];
    target[1] = pixel[FI_RGBA_GREEN];
    target[2] = pixel[FI_RGBA_BLUE];
  }
}

}  // namespace tarnwell::imaging
