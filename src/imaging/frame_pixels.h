// The pixels of a frame FreeImage decoded, row by row in the display format (blue,
// green, red and a fourth byte) or as palette indices: what a frame bitmap and the
// animation canvas are made of.
//
// FreeImage keeps a frame as a DIB: rows bottom-up, each padded to 32 bits, palette
// frames with 1, 4 or 8 bits a pixel (high bits first) and a table of RGBQUADs.
#pragma once

#include <FreeImage.h>

#include <array>
#include <cstdint>

#include "pdf/bitmap.h"

namespace tarnwell::imaging {

// A display-format pixel: blue, green, red and a fourth byte.
using TDevicePixel = std::array<std::uint8_t, 4>;
using TDevicePalette = std::array<TDevicePixel, 256>;

// The frame's palette as display-format pixels whose fourth byte is `fourth`;
// entries past the frame's table are black, so a damaged index can never read
// outside the table.
TDevicePalette DevicePalette(FIBITMAP* page, std::uint8_t fourth);

// Row `row` (0 is the top) of a frame that passed TMultiFrameImage::DecodedFrame()'s
// checks, written to `target` as its width in display-format pixels: a palette
// frame's pixels as `palette` gives them, those of a 24- or 32-bit frame with the
// fourth byte `fourth`.
void ConvertFrameRow(FIBITMAP* page, unsigned row, const TDevicePalette& palette, std::uint8_t fourth,
                     std::uint8_t* target);

// The same row as red, green and blue, 3 bytes a pixel: the colours a frame bitmap
// of the row shows.
void FrameRowRgb(FIBITMAP* page, unsigned row, const TDevicePalette& palette, std::uint8_t* target);

// The frame's palette as `palette`'s 256 entries; entries past the frame's table
// black, as DevicePalette has them.
void FramePalette(FIBITMAP* page, std::array<pdf::TPaletteEntry, 256>& palette);

// Row `row` (0 is the top) of a palette frame as one index a pixel, its width of
// them.
void FrameRowIndices(FIBITMAP* page, unsigned row, std::uint8_t* target);

}  // namespace tarnwell::imaging
