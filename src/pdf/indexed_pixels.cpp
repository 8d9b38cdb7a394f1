/*
 * Turns a bitmap into an indexed image and writes the pieces of its dictionary. IndexPixels first
 * gives every pixel a byte, its colour's place in a TColorTable, in order of first sight. Once
 * every colour is known it picks the fewest bits a sample and packs each row in place into the
 * samples stream. A pixel whose bit is set in the pf1bit mask gets index 0 and adds no colour. Too
 * many colours yields no image rather than an error. MaskSamples copies a mask with its padding
 * bits cleared, and PaletteHex and PaletteString write the colour table.
 */
#include "pdf/indexed_pixels.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "pdf/errors.h"

namespace tarnwell::pdf {
namespace {

std::uint32_t Rgb(const TPaletteEntry& color) {
  return std::uint32_t{color.Red} << 16 | std::uint32_t{color.Green} << 8 | color.Blue;
}

// Bit x of the row, the high bit first; a null row masks nothing.
bool Masked(const std::uint8_t* maskRow, int x) { return maskRow != nullptr && (maskRow[x >> 3] >> (7 - (x & 7)) & 1); }

// Indexes one row into `out`; false at the colour that is one too many. The formats
// the converter passes are read straight from the row (a palette format through
// `remap`, each palette index's colour looked up once, -1 until then); the others
// colour by colour.
bool IndexRow(const TBitmap& picture, int y, const std::uint8_t* maskRow, TColorTable& table,
              std::array<int, 256>& remap, std::uint8_t* out) {
  const TPixelFormat format = picture.PixelFormat();
  const std::uint8_t* const row = picture.ScanLine(y);
  if (TBitmap::IsPaletteFormat(format)) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (Masked(maskRow, x)) {
        out[x] = 0;
        continue;
      }
      // `remap` lives across rows, so each palette index's colour is looked up in the table at
      // most once for the whole picture.
      const std::uint8_t index = format == TPixelFormat::pf8bit ? row[x] : picture.PixelIndex(x, y);
      if (remap[index] < 0) remap[index] = table.IndexOf(Rgb(picture.Palette()[index]));
      if (remap[index] < 0) return false;
      out[x] = static_cast<std::uint8_t>(remap[index]);
    }
    return true;
  }
  // The direct formats hold blue, green, red in that order, three bytes a pixel for pf24bit and
  // four for the others.
  const std::size_t step = format == TPixelFormat::pf24bit ? 3 : 4;
  const bool direct = format == TPixelFormat::pfDevice || format == TPixelFormat::pf32bit ||
                      format == TPixelFormat::pf24bit;
  // Neighbouring pixels are often alike: the last colour is kept at hand.
  std::uint32_t last = 0xFFFFFFFF;
  int lastIndex = 0;
  for (int x = 0; x < picture.Width(); ++x) {
    if (Masked(maskRow, x)) {
      out[x] = 0;
      continue;
    }
    std::uint32_t rgb;
    if (direct) {
      const std::uint8_t* pixel = row + step * static_cast<std::size_t>(x);
      rgb = std::uint32_t{pixel[2]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[0];
    } else {
      rgb = Rgb(picture.PixelColor(x, y));
    }
    if (rgb != last) {
      lastIndex = table.IndexOf(rgb);
      if (lastIndex < 0) return false;
      last = rgb;
    }
    out[x] = static_cast<std::uint8_t>(lastIndex);
  }
  return true;
}

void CheckMask(const TBitmap& picture, const TBitmap* mask) {
  // The mask must be pf1bit and exactly the picture's size.
  if (mask != nullptr && (mask->PixelFormat() != TPixelFormat::pf1bit || mask->Width() != picture.Width() ||
                          mask->Height() != picture.Height())) {
    throw EPdfInvalidValue("TPdfImage");
  }
}

}  // namespace

int TColorTable::IndexOf(std::uint32_t rgb) {
  std::size_t slot = Slot(rgb);
  for (;;) {
    const std::uint32_t held = slots_[slot];
    // The kUsed bit tells a stored black (0) from an empty slot, which holds 0.
    if (held == (rgb | kUsed)) return indices_[slot];
    if (held == 0) break;
    // Linear probing with wrap-around, which relies on kSlots being a power of two; the probe ends
    // only at a match or an empty slot.
    slot = (slot + 1) & (kSlots - 1);
  }
  // Only a new colour is refused once the table is full; colours already held are still found.
  if (colors_.size() == TIndexedPixels::kMaxColors) return -1;
  slots_[slot] = rgb | kUsed;
  indices_[slot] = static_cast<std::uint8_t>(colors_.size());
  colors_.push_back({static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                     static_cast<std::uint8_t>(rgb)});
  return indices_[slot];
}

int TColorTable::Find(std::uint32_t rgb) const {
  for (std::size_t slot = Slot(rgb);; slot = (slot + 1) & (kSlots - 1)) {
    const std::uint32_t held = slots_[slot];
    if (held == (rgb | kUsed)) return indices_[slot];
    if (held == 0) return -1;
  }
}

// Packs in place, high bits first: writing byte b after reading pixels from b * perByte on never
// overwrites a pixel still to be read. Width 5 at 2 bits with indices 1, 2, 3, 0, 1 gives 0x6C
// 0x40, the tail padded with zeros.
std::size_t PackRow(std::uint8_t* row, int width, int bits) {
  if (bits == 8) return static_cast<std::size_t>(width);
  const int perByte = 8 / bits;
  const std::size_t bytes = (static_cast<std::size_t>(width) + perByte - 1) / perByte;
  for (std::size_t b = 0; b < bytes; ++b) {
    unsigned packed = 0;
    for (int k = 0; k < perByte; ++k) {
      const std::size_t x = b * perByte + k;
      packed = packed << bits | (x < static_cast<std::size_t>(width) ? row[x] : 0u);
    }
    row[b] = static_cast<std::uint8_t>(packed);
  }
  return bytes;
}

int BitsForColors(std::size_t colors) {
  // 3 colours take 2 bits, 17 take 8.
  if (colors <= 2) return 1;
  if (colors <= 4) return 2;
  if (colors <= 16) return 4;
  return 8;
}

std::optional<TIndexedPixels> IndexPixels(const TBitmap& picture, const TBitmap* mask) {
  CheckMask(picture, mask);
  const int width = picture.Width();
  const int height = picture.Height();
  const std::size_t rowSize = static_cast<std::size_t>(width);
  // Every index first, one byte each: the bits a sample takes are known only once
  // every colour has been seen.
  const auto indices = std::make_unique_for_overwrite<std::uint8_t[]>(rowSize * static_cast<std::size_t>(height));
  TColorTable table;
  std::array<int, 256> remap;
  remap.fill(-1);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* maskRow = mask != nullptr ? mask->ScanLine(y) : nullptr;
    if (!IndexRow(picture, y, maskRow, table, remap, indices.get() + rowSize * static_cast<std::size_t>(y))) {
      // More colours than the table holds: no indexed image.
      return std::nullopt;
    }
  }
  TIndexedPixels pixels;
  pixels.Width = width;
  pixels.Height = height;
  pixels.Colors = std::move(table.Colors());
  // A picture with no unmasked pixel still gets one colour, all zeros, so the colour space has an
  // entry.
  if (pixels.Colors.empty()) pixels.Colors.push_back({});
  pixels.BitsPerSample = BitsForColors(pixels.Colors.size());
  // Width 10 at 4 bits packs into (40 + 7) / 8 = 5 bytes a row.
  const std::size_t packedRow = (rowSize * static_cast<std::size_t>(pixels.BitsPerSample) + 7) / 8;
  pixels.Samples = std::make_unique<THeapMemoryStream>();
  pixels.Samples->Reserve(packedRow * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::uint8_t* const row = indices.get() + rowSize * static_cast<std::size_t>(y);
    pixels.Samples->Write(row, PackRow(row, width, pixels.BitsPerSample));
  }
  return pixels;
}

std::unique_ptr<THeapMemoryStream> MaskSamples(const TBitmap& mask) {
  if (mask.PixelFormat() != TPixelFormat::pf1bit) throw EPdfInvalidValue("TPdfImage");
  const std::size_t rowBytes = (static_cast<std::size_t>(mask.Width()) + 7) / 8;
  auto samples = std::make_unique<THeapMemoryStream>();
  samples->Reserve(rowBytes * static_cast<std::size_t>(mask.Height()));
  std::vector<std::uint8_t> row(rowBytes);
  // The bits past the last pixel of a row are cleared: what fills them in the
  // bitmap is not the picture's.
  const int spare = static_cast<int>(rowBytes * 8) - mask.Width();
  // Keeps only the row's real pixels in its last byte: width 10 gives 2 bytes, 6 spare bits and
  // the mask 0xC0; a width of whole bytes gives 0xFF.
  const std::uint8_t lastByteMask = static_cast<std::uint8_t>(0xFF << spare);
  for (int y = 0; y < mask.Height(); ++y) {
    // A zero width leaves `row` empty, and row.back() would then have no element.
    if (rowBytes == 0) break;
    std::memcpy(row.data(), mask.ScanLine(y), rowBytes);
    row.back() &= lastByteMask;
    samples->Write(row.data(), rowBytes);
  }
  return samples;
}

std::string PaletteHex(std::span<const TPaletteEntry> colors) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  // One '<', seven characters an entry and one '>': 256 entries give 1,794.
  text.reserve(1 + colors.size() * 7 + 1);
  text += '<';
  for (const TPaletteEntry& entry : colors) {
    for (const std::uint8_t value : {entry.Red, entry.Green, entry.Blue}) {
      text += kHex[value >> 4];
      text += kHex[value & 0x0F];
    }
    // A space follows every entry, the last one too.
    text += ' ';
  }
  text += '>';
  return text;
}

std::string PaletteString(std::span<const TPaletteEntry> colors) {
  std::string text;
  text.reserve(2 + colors.size() * 3 + 16);
  text += '(';
  for (const TPaletteEntry& entry : colors) {
    for (const std::uint8_t value : {entry.Red, entry.Green, entry.Blue}) {
      switch (value) {
        // Parentheses and the backslash would end or escape the string, so they are escaped.
        case '(':
        case ')':
        case '\\':
          text += '\\';
          text += static_cast<char>(value);
          break;
        // A raw carriage return or line feed in a literal string is read back as a line feed, so
        // both are escaped to keep the bytes exact; every other byte, zero included, goes in as it
        // is.
        case '\r':
          text += "\\r";
          break;
        case '\n':
          text += "\\n";
          break;
        default:
          text += static_cast<char>(value);
      }
    }
  }
  text += ')';
  return text;
}

}  // namespace tarnwell::pdf
