// A small GIF89a encoder for tests and for the shipped example pictures.
//
// It writes exactly what it is told: a logical screen, an optional global colour
// table, and frames that each carry their own size, offset, optional local colour
// table, transparent index, delay and interlacing. Pixel data is compressed with
// real GIF LZW (variable code width from the table's size up to 12 bits, clear codes
// when the code table fills), so decoders see files like those other programs write.
//
// Nothing is validated beyond what the encoder itself needs: a caller may ask for a
// frame larger than its data (a damaged file) or a screen of 65535 x 65535.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace tarnwell::test_support {

struct GifColor {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  bool operator==(const GifColor&) const = default;
};

struct GifFrame {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  // Colour indices, row by row from the top, Width * Height of them. Fewer indices
  // write a frame whose compressed data ends early (the end code comes after the
  // last index given); the frame still declares Width x Height.
  std::vector<std::uint8_t> Indices;
  // The frame's own colour table; empty means the global table is used. Its size is
  // padded with black up to the next power of two (2 at least, 256 at most); that
  // size sets the LZW code width (2 entries -> 1 bit, 16 -> 4 bits, 256 -> 8 bits).
  std::vector<GifColor> LocalPalette;
  // Transparent colour index written in a graphic control extension; -1 for none.
  int TransparentIndex = -1;
  // Delay before the next frame, in hundredths of a second.
  int DelayCentiseconds = 0;
  // Disposal method (0 to 3) of the graphic control extension.
  int Disposal = 0;
  bool Interlaced = false;
  // Writes a graphic control extension even without transparency or delay.
  bool ForceControlExtension = false;
  // The LZW code size of the frame's data, 2 to 8; 0 takes the one its colour table
  // needs. A larger one lets Indices hold indices past the table (a damaged file).
  int CodeSize = 0;
};

struct GifImage {
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  // Global colour table; empty means none. Padded like GifFrame::LocalPalette.
  std::vector<GifColor> GlobalPalette;
  int BackgroundIndex = 0;
  // NETSCAPE2.0 loop count (0 = forever); -1 writes no loop extension.
  int LoopCount = -1;
  std::vector<GifFrame> Frames;
};

// Where the parts of an encoded file lie, for tests that damage a file on purpose.
struct GifLayout {
  // For each frame, the offset of its image descriptor (the ',' byte), of its LZW
  // data (the code-size byte) and one past the data's terminating empty block.
  struct FrameSpan {
    std::size_t Descriptor = 0;
    std::size_t DataBegin = 0;
    std::size_t DataEnd = 0;
  };
  std::vector<FrameSpan> Frames;
};

// Encodes `image` as a GIF89a file. Throws std::invalid_argument for a palette of
// more than 256 entries, a frame without any colour table or a size outside
// 0 .. 65535. `layout`, when given, receives where each frame was put.
std::vector<std::uint8_t> EncodeGif(const GifImage& image, GifLayout* layout = nullptr);

// Writes bytes to a file, replacing it. Throws std::runtime_error when it cannot.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// Encodes and writes in one step.
void WriteGif(const std::filesystem::path& path, const GifImage& image);

// The palette colour each pixel of a frame shows: Indices mapped through the local
// table, or the global one. Rows from the top, Width * Height entries.
std::vector<GifColor> FrameColors(const GifImage& image, std::size_t frame);

// The first `size` bytes of `bytes` (a file cut short).
std::vector<std::uint8_t> Truncated(const std::vector<std::uint8_t>& bytes, std::size_t size);

// Deterministic test content: a frame of the given size whose indices cycle through
// `colors` in a pattern that varies by row and column, seeded by `seed`.
std::vector<std::uint8_t> PatternIndices(int width, int height, int colors, unsigned seed);

// A palette of `count` distinct colours derived from `seed`.
std::vector<GifColor> DistinctPalette(int count, unsigned seed);

// Two 8 x 8 frames under a global table of 4 colours (red, green, blue, yellow): all
// green, then a frame (disposal 1) whose transparent index is 200, past the table,
// written with 8-bit codes so that its pixels can hold it: in each row 200 four
// times (the green before shows through), 2 three times (blue) and 77 (past the
// table too, not transparent).
GifImage TransparentIndexBeyondTable();

}  // namespace tarnwell::test_support
