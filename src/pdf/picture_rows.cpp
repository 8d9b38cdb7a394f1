/*
 * Streams the rows of a TRowReader into an output stream as image samples: RGB bytes, packed mask
 * bits, or palette indices. For an indexed image, FindRowColors reads every row once to build the
 * colour table. A TRowSamples given that table reads the rows from its own reader in WriteTo,
 * turning each colour into its index and packing it to BitsForColors bits. WriteTo works once: it
 * takes the reader and frees it. Output is gathered into pieces of whole rows of about 64 KiB
 * before each write.
 */
#include "pdf/picture_rows.h"

#include <algorithm>
#include <vector>

#include "pdf/errors.h"

namespace tarnwell::pdf {
namespace {

// Samples go to the target in pieces of about this size (whole rows, at least one).
constexpr std::size_t kPieceSize = 64 * 1024;

// For example, a width of 10 needs 2 bytes.
std::size_t MaskRowBytes(std::int32_t width) { return (static_cast<std::size_t>(width) + 7) / 8; }

// Pixel 0 is the high bit of byte 0; x = 9 is bit 6 of byte 1.
bool Masked(const std::uint8_t* maskRow, std::int32_t x) { return (maskRow[x >> 3] >> (7 - (x & 7)) & 1) != 0; }

// The result is 0xRRGGBB, so it never equals 0xFFFFFFFF, which the loops use as "no last colour".
std::uint32_t RgbAt(const std::uint8_t* pixel) {
  return std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2];
}

// The bits past the last pixel of a mask row are 0, whatever a reader left there.
void ClearMaskPadding(std::uint8_t* maskRow, std::int32_t width) {
  // For example, a width of 10 leaves 6 spare bits, and 0xFF << 6 keeps the top 2 bits of the last
  // byte.
  const int spare = static_cast<int>(MaskRowBytes(width) * 8) - width;
  if (spare > 0) maskRow[MaskRowBytes(width) - 1] &= static_cast<std::uint8_t>(0xFF << spare);
}

}  // namespace

TRowSamples::TRowSamples(std::unique_ptr<TRowReader> reader, std::int32_t width, std::int32_t height, TKind kind)
    : reader_(std::move(reader)), width_(width), height_(height), kind_(kind), bits_(8), masked_(false) {
  // An Indexed image needs a colour table, which only the other constructor takes.
  if (!reader_ || width < 0 || height < 0 || kind == TKind::Indexed) throw EPdfInvalidValue("TPdfImage");
}

// bits_ is set in the initializer list, before the checks in the body, so it tests for a null or
// empty table itself; the body then throws for either.
TRowSamples::TRowSamples(std::unique_ptr<TRowReader> reader, std::int32_t width, std::int32_t height,
                         std::shared_ptr<const TColorTable> colors, bool masked)
    : reader_(std::move(reader)),
      width_(width),
      height_(height),
      kind_(TKind::Indexed),
      colors_(std::move(colors)),
      bits_(colors_ && !colors_->Colors().empty() ? BitsForColors(colors_->Colors().size()) : 8),
      masked_(masked) {
  if (!reader_ || !colors_ || colors_->Colors().empty() || width < 0 || height < 0) {
    throw EPdfInvalidValue("TPdfImage");
  }
}

std::size_t TRowSamples::RowBytes() const {
  const auto width = static_cast<std::size_t>(width_);
  switch (kind_) {
    case TKind::Rgb: return 3 * width;
    case TKind::Mask: return MaskRowBytes(width_);
    case TKind::Indexed: break;
  }
  // For example, a width of 10 at 4 bits takes 5 bytes and at 1 bit takes 2.
  return (width * static_cast<std::size_t>(bits_) + 7) / 8;
}

// Computed in 64 bits, so large pictures do not overflow size_t on narrow platforms.
std::uint64_t TRowSamples::Size() const { return std::uint64_t{RowBytes()} * static_cast<std::uint64_t>(height_); }

void TRowSamples::WriteTo(TOutputStream& target) const {
  if (!reader_) throw EPdfInvalidOperation("TPdfImage: the rows were read");
  // The reader, and whatever it holds, goes once its rows are read (or when reading
  // them fails: they cannot be read again).
  const std::unique_ptr<TRowReader> reader = std::move(reader_);
  const std::size_t rowBytes = RowBytes();
  // A picture of no width or no height writes nothing, but its reader is still freed.
  if (rowBytes == 0 || height_ == 0) return;
  // For example, rows of 3000 bytes make pieces of 21 rows (63000 bytes), and a row of 100000
  // bytes makes a piece of one row.
  const std::size_t rowsAPiece = std::max<std::size_t>(1, kPieceSize / rowBytes);
  const std::size_t pieceSize = rowBytes * rowsAPiece;
  const auto piece = std::make_unique_for_overwrite<std::uint8_t[]>(pieceSize);
  std::vector<std::uint8_t> rgb;
  std::vector<std::uint8_t> mask;
  std::vector<std::uint8_t> indices;
  if (kind_ == TKind::Indexed) {
    // Only indexed rows need scratch buffers; the other kinds are read straight into the piece.
    rgb.resize(3 * static_cast<std::size_t>(width_));
    mask.resize(masked_ ? MaskRowBytes(width_) : 0);
    indices.resize(static_cast<std::size_t>(width_));
  }
  std::size_t used = 0;
  for (std::int32_t y = 0; y < height_; ++y) {
    std::uint8_t* const out = piece.get() + used;
    switch (kind_) {
      case TKind::Rgb:
        reader->ReadRow(out, nullptr);
        break;
      case TKind::Mask:
        reader->ReadRow(nullptr, out);
        ClearMaskPadding(out, width_);
        break;
      case TKind::Indexed: {
        reader->ReadRow(rgb.data(), masked_ ? mask.data() : nullptr);
        // Neighbouring pixels are often alike: the last colour is kept at hand.
        std::uint32_t last = 0xFFFFFFFF;
        int lastIndex = 0;
        for (std::int32_t x = 0; x < width_; ++x) {
          // A hidden pixel gets index 0 whatever its colour, and does not change the remembered
          // last colour.
          if (masked_ && Masked(mask.data(), x)) {
            indices[static_cast<std::size_t>(x)] = 0;
            continue;
          }
          const std::uint32_t color = RgbAt(rgb.data() + 3 * static_cast<std::size_t>(x));
          if (color != last) {
            // Every colour was found before; a missing one (a reader that broke its
            // word) still gives a sound image.
            lastIndex = std::max(0, colors_->Find(color));
            last = color;
          }
          indices[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(lastIndex);
        }
        // PackRow packs the row in place within indices and returns its size, which equals
        // rowBytes; that many bytes go to the piece.
        std::copy_n(indices.data(), PackRow(indices.data(), width_, bits_), out);
        break;
      }
    }
    used += rowBytes;
    // A full piece is written at once; any part piece is written after the last row.
    if (used == pieceSize) {
      target.Write(piece.get(), used);
      used = 0;
    }
  }
  if (used != 0) target.Write(piece.get(), used);
}

std::shared_ptr<const TColorTable> FindRowColors(TRowReader& reader, std::int32_t width, std::int32_t height,
                                                 bool masked) {
  // Built mutable here and returned as const, so that afterwards the table is only searched with
  // Find.
  auto table = std::make_shared<TColorTable>();
  std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(width));
  std::vector<std::uint8_t> mask(masked ? MaskRowBytes(width) : 0);
  for (std::int32_t y = 0; y < height; ++y) {
    reader.ReadRow(rgb.data(), masked ? mask.data() : nullptr);
    std::uint32_t last = 0xFFFFFFFF;
    for (std::int32_t x = 0; x < width; ++x) {
      if (masked && Masked(mask.data(), x)) continue;
      const std::uint32_t color = RgbAt(rgb.data() + 3 * static_cast<std::size_t>(x));
      if (color == last) continue;
      // The 257th distinct colour returns null; the rows read so far have been used up.
      if (table->IndexOf(color) < 0) return nullptr;
      last = color;
    }
  }
  // A picture with every pixel masked gets one black entry, so the table is never empty, as the
  // indexed TRowSamples constructor requires.
  if (table->Colors().empty()) table->IndexOf(0);
  return table;
}

}  // namespace tarnwell::pdf
