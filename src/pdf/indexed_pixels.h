// The pixels of a picture as indices into the picture's own colours, and the
// transparency of a picture as the rows of a stencil mask: the samples of the two
// smaller image forms (an indexed image, an image's explicit mask).
//
// A picture of few colours holds the same pixels as an index a pixel into a table
// of those colours: a third of the RGB bytes or fewer (one, two, four or eight bits
// a pixel), which deflate in a third of the time or less.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pdf/bitmap.h"
#include "pdf/streams.h"

namespace tarnwell::pdf {

struct TIndexedPixels {
  // The most colours an indexed image holds.
  static constexpr std::size_t kMaxColors = 256;

  std::int32_t Width = 0;
  std::int32_t Height = 0;
  // The picture's colours in the order they first appear, rows from the top: 1 to
  // 256 of them (one black entry for a picture whose every pixel is masked).
  std::vector<TPaletteEntry> Colors;
  // 1, 2, 4 or 8: the fewest that index every colour.
  int BitsPerSample = 8;
  // Rows from the top, each Width indices of BitsPerSample bits, high bits first,
  // a row padded with zero bits to a whole byte; exactly as large as that.
  std::unique_ptr<THeapMemoryStream> Samples;
};

// The colours of a picture found so far, each with its index in the order it was
// first met: an open-addressing table four times as large as the most colours it
// keeps, so a lookup seldom probes twice. Lookups (Find) may run on several
// threads at once while nothing is added.
class TColorTable {
 public:
  // The index of `rgb` (0xRRGGBB), added as the next one when new; -1 when it would
  // be colour number TIndexedPixels::kMaxColors + 1.
  int IndexOf(std::uint32_t rgb);
  // The index of `rgb`; -1 when it has none.
  int Find(std::uint32_t rgb) const;

  std::vector<TPaletteEntry>& Colors() { return colors_; }
  const std::vector<TPaletteEntry>& Colors() const { return colors_; }

 private:
  static constexpr int kSlotBits = 10;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  static constexpr std::uint32_t kUsed = 0x01000000;

  static std::size_t Slot(std::uint32_t rgb) { return (rgb * 0x9E3779B1u) >> (32 - kSlotBits); }

  std::array<std::uint32_t, kSlots> slots_{};
  std::array<std::uint8_t, kSlots> indices_{};
  std::vector<TPaletteEntry> colors_;
};

// The bits a sample needs to index `colors` colours (1 to 256): 1, 2, 4 or 8.
int BitsForColors(std::size_t colors);

// Packs `width` indices of 8 bits into `bits` bits each (1, 2, 4 or 8), high bits
// first, in place (each packed byte lands at or before the first index it takes),
// the last byte padded with zero bits. Returns the packed row's size in bytes.
std::size_t PackRow(std::uint8_t* row, int width, int bits);

// `picture` (any pixel format) as indices into its own colours, or nothing when its
// pixels show more than kMaxColors colours. A pixel that `mask` marks (pf1bit, the
// picture's size, a 1 bit for each pixel hidden) is not counted and gets index 0.
// Throws std::bad_alloc (or EStreamError) when memory runs out;
// EPdfInvalidValue "TPdfImage" for a mask of another format or size.
std::optional<TIndexedPixels> IndexPixels(const TBitmap& picture, const TBitmap* mask);

// The rows of a pf1bit bitmap packed for an image mask (1 bit a pixel, high bits
// first, each row padded to a whole byte), exactly as large as they are.
std::unique_ptr<THeapMemoryStream> MaskSamples(const TBitmap& mask);

// "<", then "RRGGBB " (upper-case hexadecimal) for each colour, then ">".
std::string PaletteHex(std::span<const TPaletteEntry> colors);

// The colours as a literal string of their bytes, red, green and blue of each in
// turn: "(", the bytes, ")", where "(", ")" and backslash are escaped with a
// backslash, and carriage return and line feed are written "\r" and "\n" (a reader
// would take a bare carriage return for a line feed). Three bytes a colour and a
// few escapes: less than half the length of PaletteHex.
std::string PaletteString(std::span<const TPaletteEntry> colors);

}  // namespace tarnwell::pdf
