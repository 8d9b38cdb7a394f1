// A bitmap of our own, standing in for a GUI toolkit's bitmap class: what the PDF
// engine reads when it turns a picture into an image object, and what the image
// source makes of a GIF frame. No GUI library is involved.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tarnwell::pdf {

// Pixel formats by the names the rest of the program uses.
//  pfDevice  the display's format: 32 bits a pixel, bytes blue, green, red, unused
//  pf1bit, pf4bit, pf8bit  palette indices, 1, 4 or 8 bits a pixel, high bits first
//  pf15bit   16-bit little-endian words, 0RRRRRGGGGGBBBBB
//  pf16bit   16-bit little-endian words, RRRRRGGGGGGBBBBB
//  pf24bit   bytes blue, green, red
//  pf32bit   bytes blue, green, red and a fourth byte
//  pfCustom  a format of no fixed layout; a bitmap cannot be given it
enum class TPixelFormat : std::uint8_t {
  pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom
};

struct TPaletteEntry {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  bool operator==(const TPaletteEntry&) const = default;
};

// Raised when a bitmap cannot have the size or format asked for. Running out of
// memory raises std::bad_alloc as usual.
class EBitmapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TBitmap {
 public:
  // The largest pixel count a bitmap accepts (256 megapixels, 1 GiB in the display
  // format). Larger frames fail with EBitmapError instead of exhausting memory.
  static constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;

  // An empty (0 x 0) bitmap in the display format.
  TBitmap() = default;
  // A bitmap of the given size and format, every byte 0, with the format's default
  // palette (see DefaultPalette). Throws EBitmapError for a negative size,
  // a size over kMaxPixels or pfCustom.
  TBitmap(int width, int height, TPixelFormat format);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TPixelFormat PixelFormat() const { return format_; }
  // Bits one pixel takes in memory (32 for pfDevice).
  int BitsPerPixel() const { return BitsPerPixel(format_); }
  static int BitsPerPixel(TPixelFormat format);
  static bool IsPaletteFormat(TPixelFormat format);

  // Bytes from one row's start to the next's: whole 32-bit words, as in a DIB.
  std::size_t BytesPerRow() const { return stride_; }
  // The bytes the pixels of a bitmap of this size and format take (its rows, each
  // padded to whole 32-bit words), known before the bitmap is made.
  static std::uint64_t PixelBytes(std::uint64_t width, std::uint64_t height, TPixelFormat format);
  // The bytes of row `row`, counted from the top of the picture (0 is the top row).
  // Throws std::out_of_range for a row outside 0 .. Height() - 1.
  std::uint8_t* ScanLine(int row);
  const std::uint8_t* ScanLine(int row) const;

  // The palette: 256 entries; only palette formats use it.
  std::array<TPaletteEntry, 256>& Palette() { return palette_; }
  const std::array<TPaletteEntry, 256>& Palette() const { return palette_; }
  // The palette a bitmap of a format starts with: for pf1bit black and white; for
  // pf4bit the 16 standard VGA colours; for every other format a 6 x 6 x 6 colour cube
  // in entries 0 to 215 and a grey ramp from black to white in entries 216 to 255.
  // Entries a format cannot index are black.
  static std::array<TPaletteEntry, 256> DefaultPalette(TPixelFormat format);

  // The palette index of one pixel of a palette format; 0 in other formats.
  std::uint8_t PixelIndex(int x, int y) const;
  // The colour of one pixel (for palette formats, its palette entry).
  TPaletteEntry PixelColor(int x, int y) const;
  // Sets one pixel to a colour (for palette formats, the nearest palette entry).
  void SetPixelColor(int x, int y, TPaletteEntry color);

  // Draws `source` into this bitmap with its top-left corner at (0, 0), converting
  // every pixel to this bitmap's format; what falls outside this bitmap is clipped.
  // Drawing a palette picture into a palette bitmap of at least as many bits a pixel
  // takes over the source's palette and copies the indices unchanged; any other
  // drawing into a palette bitmap maps each colour to the nearest palette entry.
  void Draw(const TBitmap& source);

 private:
  void Reallocate(int width, int height, TPixelFormat format);

  int width_ = 0;
  int height_ = 0;
  TPixelFormat format_ = TPixelFormat::pfDevice;
  std::size_t stride_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::array<TPaletteEntry, 256> palette_ = DefaultPalette(TPixelFormat::pfDevice);
};

}  // namespace tarnwell::pdf
