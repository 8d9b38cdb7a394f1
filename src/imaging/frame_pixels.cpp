/*
 * Turns the rows of a FreeImage frame into palette indices, display-format pixels or red, green
 * and blue triples. Each row function finds its row with SourceRow. Palette frames are unpacked by
 * EachIndex and mapped through a TDevicePalette that the caller builds once; 24- and 32-bit pixels
 * are read through FreeImage's FI_RGBA byte offsets.
 */
#include "imaging/frame_pixels.h"

#include <cstddef>
#include <cstring>

namespace tarnwell::imaging {
namespace {

// Row `row` of the frame, counted from the top: FreeImage's line 0 is the bottom row.
const BYTE* SourceRow(FIBITMAP* page, unsigned row) {
  return FreeImage_GetScanLine(page, static_cast<int>(FreeImage_GetHeight(page) - 1 - row));
}

// Calls `put(x, index)` for each of the `width` pixels of a row of `Bits` bits a
// pixel (1, 2, 4 or 8), high bits first: a byte's pixels one after the other,
// without working out each pixel's place anew.
template <unsigned Bits, typename Put>
void EachIndex(const BYTE* row, unsigned width, Put put) {
  constexpr unsigned kPerByte = 8 / Bits;
  constexpr unsigned kMask = (1u << Bits) - 1;
  unsigned x = 0;
  // Whole bytes come first. At 4 bits a pixel and a width of 5, two bytes give pixels 0 to 3, then
  // the tail loop takes pixel 4 from the third byte's high nibble.
  for (; x + kPerByte <= width; ++row) {
    const unsigned byte = *row;
    // Pixel i of a byte is shifted down by 8 - Bits*(i+1): at 4 bits, by 4 for the first pixel and
    // by 0 for the second.
    for (unsigned i = 0; i < kPerByte; ++i, ++x) put(x, (byte >> (8 - Bits * (i + 1))) & kMask);
  }
  for (unsigned i = 0; x < width; ++i, ++x) put(x, (*row >> (8 - Bits * (i + 1))) & kMask);
}

// The same for a row of `bpp` bits a pixel.
template <typename Put>
void EachIndex(const BYTE* row, unsigned bpp, unsigned width, Put put) {
  switch (bpp) {
    case 1: return EachIndex<1>(row, width, put);
    case 2: return EachIndex<2>(row, width, put);
    case 4: return EachIndex<4>(row, width, put);
    // Any depth but 1, 2 and 4 is read as one byte a pixel.
    default: return EachIndex<8>(row, width, put);
  }
}

}  // namespace

TDevicePalette DevicePalette(FIBITMAP* page, std::uint8_t fourth) {
  TDevicePalette lookup;
  lookup.fill({0, 0, 0, fourth});
  const RGBQUAD* palette = FreeImage_GetPalette(page);
  // Without a palette every entry stays black, and at most 256 table entries are copied.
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
    // At 8 bits the stored row already is one index a byte.
    std::memcpy(target, source, width);
    return;
  }
  EachIndex(source, bpp, width, [target](unsigned x, unsigned index) { target[x] = static_cast<std::uint8_t>(index); });
}

void ConvertFrameRow(FIBITMAP* page, unsigned row, const TDevicePalette& palette, std::uint8_t fourth,
                     std::uint8_t* target) {
  const unsigned width = FreeImage_GetWidth(page);
  const unsigned bpp = FreeImage_GetBPP(page);
  const BYTE* source = SourceRow(page, row);
  if (bpp <= 8) {
    // Palette pixels take their fourth byte from `palette`; `fourth` applies only to 24- and
    // 32-bit rows.
    EachIndex(source, bpp, width, [target, &palette](unsigned x, unsigned index) {
      std::memcpy(target + 4 * std::size_t{x}, palette[index].data(), 4);
    });
    return;
  }
  // This is 3 bytes for 24-bit and 4 for 32-bit pixels; a 32-bit pixel's alpha byte is not read.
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
    EachIndex(source, bpp, width, [target, &palette](unsigned x, unsigned index) {
      const TDevicePixel& pixel = palette[index];
      std::uint8_t* const out = target + 3 * std::size_t{x};
      // The lookup holds blue, green and red, so bytes 2, 1 and 0 give red, green and blue.
      out[0] = pixel[2];
      out[1] = pixel[1];
      out[2] = pixel[0];
    });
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
