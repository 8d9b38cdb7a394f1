/*
 * TBitmap keeps pixels in one buffer of rows padded to whole 32-bit words, either as palette
 * indices (1, 4 or 8 bits) or as direct colour (15/16-bit little-endian words, or blue-green-red
 * bytes in 24 or 32 bits). Reallocate validates the size, replaces the buffer with zeroed rows and
 * resets the palette only when the format changes. PixelColor and SetPixelColor convert between a
 * format and an RGB entry, and SetPixelColor picks the nearest palette entry for indexed formats.
 * Draw copies the top-left overlap of another bitmap by index, by raw channel bytes or through
 * colours.
 */
#include "bitmap.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace tarnwell::pdf {

namespace {

// Little-endian: the first byte is the low one, so bytes 0x34, 0x12 give 0x1234.
std::uint16_t ReadWord(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void WriteWord(std::uint8_t* p, std::uint16_t w) {
  p[0] = static_cast<std::uint8_t>(w & 0xFF);
  p[1] = static_cast<std::uint8_t>(w >> 8);
}

// Widens a 5- or 6-bit channel to 8 bits so that full intensity stays 255.
std::uint8_t Expand5(unsigned v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }
// Copying the top bits into the freed low bits keeps both ends exact: 63 gives 252 | 3 = 255, 31
// in Expand5 gives 248 | 7 = 255, and 0 stays 0.
std::uint8_t Expand6(unsigned v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }

// Only compared, never rooted; the largest value, 3 * 255 * 255 = 195075, fits in an int.
int SquaredDistance(const TPaletteEntry& a, const TPaletteEntry& b) {
  const int dr = a.Red - b.Red;
  const int dg = a.Green - b.Green;
  const int db = a.Blue - b.Blue;
  return dr * dr + dg * dg + db * db;
}

}  // namespace

// Construction goes through Reallocate, so its size and format checks and its EBitmapError apply
// here too.
TBitmap::TBitmap(int width, int height, TPixelFormat format) {
  Reallocate(width, height, format);
}

// pf15bit is stored in a 16-bit word like pf16bit, pfDevice as 32 bits; pfCustom yields 0.
int TBitmap::BitsPerPixel(TPixelFormat format) {
  switch (format) {
    case TPixelFormat::pf1bit: return 1;
    case TPixelFormat::pf4bit: return 4;
    case TPixelFormat::pf8bit: return 8;
    case TPixelFormat::pf15bit:
    case TPixelFormat::pf16bit: return 16;
    case TPixelFormat::pf24bit: return 24;
    case TPixelFormat::pfDevice:
    case TPixelFormat::pf32bit: return 32;
    case TPixelFormat::pfCustom: break;
  }
  return 0;
}

bool TBitmap::IsPaletteFormat(TPixelFormat format) {
  return format == TPixelFormat::pf1bit || format == TPixelFormat::pf4bit ||
         format == TPixelFormat::pf8bit;
}

// pf1bit gets black and white, pf4bit the 16 VGA colours, and every other format the 256-entry
// table built below.
std::array<TPaletteEntry, 256> TBitmap::DefaultPalette(TPixelFormat format) {
  std::array<TPaletteEntry, 256> palette{};
  if (format == TPixelFormat::pf1bit) {
    palette[1] = {255, 255, 255};
    return palette;
  }
  if (format == TPixelFormat::pf4bit) {
    static constexpr TPaletteEntry kVga[16] = {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    std::copy(std::begin(kVga), std::end(kVga), palette.begin());
    return palette;
  }
  std::size_t i = 0;
  // A 6 x 6 x 6 colour cube at index r * 36 + g * 6 + b, with steps of 51, so pure red (r = 5)
  // sits at index 180.
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        palette[i++] = {static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51),
                        static_cast<std::uint8_t>(b * 51)};
      }
    }
  }
  // 40 greys from black to white fill the rest.
  for (int k = 0; i < palette.size(); ++i, ++k) {
    // Rounds k * 255 / 39 to nearest for k = 0..39: k = 0 gives 0 and k = 39 gives 9964 / 39 =
    // 255, filling entries 216 to 255.
    const auto v = static_cast<std::uint8_t>((k * 255 + 19) / 39);
    palette[i] = {v, v, v};
  }
  return palette;
}

// For 3 pixels of pf24bit: (72 + 31) / 32 = 3 words, 12 bytes; one pf1bit pixel still takes 4
// bytes; width 0 gives 0.
std::uint64_t TBitmap::PixelBytes(std::uint64_t width, std::uint64_t height, TPixelFormat format) {
  // Rows are padded to whole 32-bit words, as device-independent bitmaps are.
  const std::uint64_t stride = (width * std::uint64_t(BitsPerPixel(format)) + 31) / 32 * 4;
  return stride * height;
}

void TBitmap::Reallocate(int width, int height, TPixelFormat format) {
  if (format == TPixelFormat::pfCustom) {
    throw EBitmapError("Bitmap: the custom pixel format cannot be created");
  }
  if (width < 0 || height < 0) {
    throw EBitmapError("Bitmap: invalid size " + std::to_string(width) + " x " +
                       std::to_string(height));
  }
  // Multiplied in 64 bits so the product of two ints cannot overflow before the limit check.
  const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
  if (pixels > kMaxPixels) {
    throw EBitmapError("Bitmap: " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels is too large");
  }
  const std::uint64_t stride = PixelBytes(std::uint64_t(width), 1, format);
  // The zeroed buffer is built before any member changes, so a failed allocation leaves the bitmap
  // as it was; on success the old pixels are gone.
  std::vector<std::uint8_t> fresh(static_cast<std::size_t>(stride * std::uint64_t(height)), 0);
  pixels_.swap(fresh);
  // Keeping the palette when the format stays the same preserves any palette set on this bitmap.
  if (format != format_) palette_ = DefaultPalette(format);
  width_ = width;
  height_ = height;
  format_ = format;
  stride_ = static_cast<std::size_t>(stride);
}

// Delegates to the const overload so the row check lives in one place.
std::uint8_t* TBitmap::ScanLine(int row) {
  return const_cast<std::uint8_t*>(std::as_const(*this).ScanLine(row));
}

const std::uint8_t* TBitmap::ScanLine(int row) const {
  // Only the row is checked; valid rows are 0 to height - 1.
  if (row < 0 || row >= height_) {
    throw std::out_of_range("Bitmap: row " + std::to_string(row) + " is outside the picture");
  }
  return pixels_.data() + stride_ * static_cast<std::size_t>(row);
}

std::uint8_t TBitmap::PixelIndex(int x, int y) const {
  const std::uint8_t* row = ScanLine(y);
  switch (format_) {
    // Bit 7 of each byte is the leftmost pixel: x = 10 reads byte 1 at shift 5.
    case TPixelFormat::pf1bit: return (row[x >> 3] >> (7 - (x & 7))) & 0x01;
    // The high nibble holds the even pixel, the low nibble the odd one.
    case TPixelFormat::pf4bit: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
    case TPixelFormat::pf8bit: return row[x];
    // Direct-colour formats have no index and give 0.
    default: return 0;
  }
}

TPaletteEntry TBitmap::PixelColor(int x, int y) const {
  const std::uint8_t* row = ScanLine(y);
  switch (format_) {
    case TPixelFormat::pf1bit:
    case TPixelFormat::pf4bit:
    case TPixelFormat::pf8bit:
      return palette_[PixelIndex(x, y)];
    case TPixelFormat::pf15bit: {
      const unsigned w = ReadWord(row + 2 * x);
      // Red in bits 14-10, green 9-5, blue 4-0; bit 15 is ignored.
      return {Expand5((w >> 10) & 0x1F), Expand5((w >> 5) & 0x1F), Expand5(w & 0x1F)};
    }
    case TPixelFormat::pf16bit: {
      const unsigned w = ReadWord(row + 2 * x);
      return {Expand5((w >> 11) & 0x1F), Expand6((w >> 5) & 0x3F), Expand5(w & 0x1F)};
    }
    case TPixelFormat::pf24bit: {
      const std::uint8_t* p = row + 3 * x;
      // Stored blue, green, red, so the bytes are reversed into the entry.
      return {p[2], p[1], p[0]};
    }
    case TPixelFormat::pfDevice:
    case TPixelFormat::pf32bit: {
      const std::uint8_t* p = row + 4 * x;
      // The fourth byte is not read.
      return {p[2], p[1], p[0]};
    }
    case TPixelFormat::pfCustom:
      break;
  }
  return {};
}

void TBitmap::SetPixelColor(int x, int y, TPaletteEntry color) {
  std::uint8_t* row = ScanLine(y);
  // Scans the first `entries` palette entries, stopping at an exact match; ties keep the lower
  // index, and pf1bit only considers entries 0 and 1.
  auto nearest = [&](int entries) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < entries && bestDistance > 0; ++i) {
      const int d = SquaredDistance(palette_[static_cast<std::size_t>(i)], color);
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    return static_cast<std::uint8_t>(best);
  };
  switch (format_) {
    case TPixelFormat::pf1bit: {
      const int shift = 7 - (x & 7);
      // Clears the pixel's bit before setting it, leaving the neighbours in the byte untouched.
      row[x >> 3] = static_cast<std::uint8_t>((row[x >> 3] & ~(1 << shift)) | (nearest(2) << shift));
      break;
    }
    case TPixelFormat::pf4bit: {
      const int shift = (x & 1) ? 0 : 4;
      row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & ~(0x0F << shift)) | (nearest(16) << shift));
      break;
    }
    case TPixelFormat::pf8bit:
      row[x] = nearest(256);
      break;
    case TPixelFormat::pf15bit:
      // Drops the low 3 bits of each channel, so 250 and 255 both store 31 and read back as 255.
      WriteWord(row + 2 * x, static_cast<std::uint16_t>(((color.Red >> 3) << 10) |
                                                        ((color.Green >> 3) << 5) | (color.Blue >> 3)));
      break;
    case TPixelFormat::pf16bit:
      WriteWord(row + 2 * x, static_cast<std::uint16_t>(((color.Red >> 3) << 11) |
                                                        ((color.Green >> 2) << 5) | (color.Blue >> 3)));
      break;
    case TPixelFormat::pf24bit: {
      std::uint8_t* p = row + 3 * x;
      p[0] = color.Blue;
      p[1] = color.Green;
      p[2] = color.Red;
      break;
    }
    case TPixelFormat::pfDevice:
    case TPixelFormat::pf32bit: {
      std::uint8_t* p = row + 4 * x;
      p[0] = color.Blue;
      p[1] = color.Green;
      p[2] = color.Red;
      break;
    }
    case TPixelFormat::pfCustom:
      break;
  }
}

// Only the overlap of both sizes from the top left is written; target pixels outside it keep their
// values.
void TBitmap::Draw(const TBitmap& source) {
  const int width = std::min(width_, source.width_);
  const int height = std::min(height_, source.height_);

  // Palette to palette: the indices keep their meaning when the palette comes along.
  if (IsPaletteFormat(format_) && IsPaletteFormat(source.format_) &&
      BitsPerPixel() >= source.BitsPerPixel()) {
    palette_ = source.palette_;
    for (int y = 0; y < height; ++y) {
      std::uint8_t* out = ScanLine(y);
      for (int x = 0; x < width; ++x) {
        const unsigned index = source.PixelIndex(x, y);
        if (format_ == TPixelFormat::pf8bit) {
          out[x] = static_cast<std::uint8_t>(index);
        } else if (format_ == TPixelFormat::pf4bit) {
          const int shift = (x & 1) ? 0 : 4;
          out[x >> 1] = static_cast<std::uint8_t>((out[x >> 1] & ~(0x0F << shift)) | (index << shift));
        } else {
          const int shift = 7 - (x & 7);
          out[x >> 3] = static_cast<std::uint8_t>((out[x >> 3] & ~(1 << shift)) | (index << shift));
        }
      }
    }
    return;
  }

  // Direct-colour targets in the common blue-green-red layouts: copy channels per row.
  const bool sourceBgr = source.format_ == TPixelFormat::pf24bit ||
                         source.format_ == TPixelFormat::pf32bit ||
                         source.format_ == TPixelFormat::pfDevice;
  const bool targetBgr = format_ == TPixelFormat::pf24bit || format_ == TPixelFormat::pf32bit ||
                         format_ == TPixelFormat::pfDevice;
  // Copies the three colour bytes per pixel; a 32-bit target's fourth byte is left as it was.
  if (sourceBgr && targetBgr) {
    const int inStep = source.BitsPerPixel() / 8;
    const int outStep = BitsPerPixel() / 8;
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* in = source.ScanLine(y);
      std::uint8_t* out = ScanLine(y);
      for (int x = 0; x < width; ++x, in += inStep, out += outStep) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
      }
    }
    return;
  }

  // Any other pairing goes through colour, e.g. 24-bit into 4-bit picks the nearest entry of the
  // target's current palette, not the source's.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      SetPixelColor(x, y, source.PixelColor(x, y));
    }
  }
}

}  // namespace tarnwell::pdf
