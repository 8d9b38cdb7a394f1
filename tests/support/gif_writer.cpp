/*
 * Builds GIF89a bytes in one pass over a GifImage. The file starts with the header, the logical
 * screen, an optional global colour table and an optional loop extension. Each frame then adds an
 * optional graphic control extension, its descriptor and an optional local table. Its indices
 * follow, reordered for interlacing, LZW-compressed by CompressLzw through CodeWriter and split
 * into sub-blocks, and a trailer byte ends the file. TableBits sizes every colour table and sets
 * the default code size. The remaining functions produce test inputs: files, index-to-colour maps,
 * cut files, deterministic indices and palettes.
 */
#include "gif_writer.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace tarnwell::test_support {
namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kMaxCodes = 1 << kMaxCodeBits;

void PutByte(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value));
}

void PutWord(std::vector<std::uint8_t>& out, int value) {
  PutByte(out, value & 0xFF);
  PutByte(out, (value >> 8) & 0xFF);
}

void CheckDimension(int value, const char* what) {
  if (value < 0 || value > 0xFFFF) {
    throw std::invalid_argument(std::string("GIF ") + what + " out of range");
  }
}

// Bits of a colour table's size field: the table holds 2^(bits) entries.
int TableBits(std::size_t entries) {
  if (entries > 256) throw std::invalid_argument("GIF palette of more than 256 colours");
  // Gives the smallest bits with 2^bits at least entries, never below 1. Both 0 and 2 entries give
  // 1; 5 gives 3 (2 < 5, 4 < 5, 8 >= 5); 256 gives 8.
  int bits = 1;
  while ((std::size_t{1} << bits) < entries) ++bits;
  return bits;
}

void PutTable(std::vector<std::uint8_t>& out, const std::vector<GifColor>& palette) {
  // Pads with black up to the power of two that the size field announces, since a decoder reads
  // exactly that many entries; 3 colours write 4 entries.
  const std::size_t size = std::size_t{1} << TableBits(palette.size());
  for (std::size_t i = 0; i < size; ++i) {
    const GifColor c = i < palette.size() ? palette[i] : GifColor{};
    PutByte(out, c.Red);
    PutByte(out, c.Green);
    PutByte(out, c.Blue);
  }
}

// Packs variable-width codes least significant bit first, as GIF wants.
class CodeWriter {
 public:
  void Put(int code, int bits) {
    // New codes go above the bits already waiting. At most 7 bits wait and a code has at most 12,
    // so the 32-bit accumulator never overflows. Example: 5 then 2, both 3 bits wide, give 21 with
    // 6 bits filled.
    accumulator_ |= static_cast<std::uint32_t>(code) << filled_;
    filled_ += bits;
    while (filled_ >= 8) {
      bytes_.push_back(static_cast<std::uint8_t>(accumulator_ & 0xFF));
      accumulator_ >>= 8;
      filled_ -= 8;
    }
  }
  std::vector<std::uint8_t> Finish() {
    if (filled_ > 0) bytes_.push_back(static_cast<std::uint8_t>(accumulator_ & 0xFF));
    accumulator_ = 0;
    filled_ = 0;
    return std::move(bytes_);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint32_t accumulator_ = 0;
  int filled_ = 0;
};

// GIF LZW. The code width grows when the next free code no longer fits, exactly
// when a decoder that adds one entry per code read grows its own; a full table
// (4096 codes) is answered with a clear code.
std::vector<std::uint8_t> CompressLzw(const std::vector<std::uint8_t>& indices, int min_code_size) {
  // The clear and end codes follow the single-index codes. With min_code_size 2 they are 4 and 5,
  // the first free code is 6, and codes start 3 bits wide.
  const int clear = 1 << min_code_size;
  const int end = clear + 1;
  CodeWriter writer;
  std::unordered_map<std::uint32_t, int> table;
  int next = end + 1;
  int bits = min_code_size + 1;
  auto reset = [&] {
    table.clear();
    next = end + 1;
    bits = min_code_size + 1;
  };
  writer.Put(clear, bits);
  if (!indices.empty()) {
    int prefix = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
      const int k = indices[i];
      // prefix is below 4096 and k below 256, so each pair gets its own key.
      const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8) | static_cast<std::uint32_t>(k);
      if (const auto it = table.find(key); it != table.end()) {
        prefix = it->second;
        continue;
      }
      writer.Put(prefix, bits);
      // A full table gets a clear code at the current 12-bit width and no entry for this string;
      // codes then restart at min_code_size + 1 bits.
      if (next == kMaxCodes) {
        writer.Put(clear, bits);
        reset();
      } else {
        // The width grows once next reaches 2^bits, after the code is written. With min_code_size
        // 2, the codes that add entries 6, 7 and 8 go out at 3 bits, and later codes go out at 4.
        if (next >= (1 << bits) && bits < kMaxCodeBits) ++bits;
        table.emplace(key, next++);
      }
      prefix = k;
    }
    writer.Put(prefix, bits);
    // The last prefix adds no entry, but the width grows as the loop would grow it, and the end
    // code uses that width.
    if (next < kMaxCodes && next >= (1 << bits) && bits < kMaxCodeBits) ++bits;
  }
  writer.Put(end, bits);
  return writer.Finish();
}

void PutSubBlocks(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& data) {
  for (std::size_t pos = 0; pos < data.size(); pos += 255) {
    // Writes chunks of at most 255 bytes, each after its length byte, then an empty block. For
    // example, 600 bytes give 255, 255, 90 and 0.
    const std::size_t n = std::min<std::size_t>(255, data.size() - pos);
    PutByte(out, static_cast<int>(n));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(pos),
               data.begin() + static_cast<std::ptrdiff_t>(pos + n));
  }
  PutByte(out, 0);
}

// Rows in the order an interlaced frame stores them.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  // Height 10 gives rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
  static constexpr int kStart[] = {0, 4, 2, 1};
  static constexpr int kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  }
  return rows;
}

void PutControlExtension(std::vector<std::uint8_t>& out, const GifFrame& frame) {
  PutByte(out, 0x21);
  PutByte(out, 0xF9);
  PutByte(out, 4);
  const bool transparent = frame.TransparentIndex >= 0;
  // Disposal fills bits 2 to 4 and bit 0 flags transparency, so disposal 1 with a transparent
  // index gives 5.
  PutByte(out, ((frame.Disposal & 7) << 2) | (transparent ? 1 : 0));
  PutWord(out, frame.DelayCentiseconds);
  PutByte(out, transparent ? frame.TransparentIndex : 0);
  PutByte(out, 0);
}

void PutLoopExtension(std::vector<std::uint8_t>& out, int loops) {
  static constexpr char kApp[] = "NETSCAPE2.0";
  PutByte(out, 0x21);
  PutByte(out, 0xFF);
  PutByte(out, 11);
  out.insert(out.end(), kApp, kApp + 11);
  PutByte(out, 3);
  PutByte(out, 1);
  PutWord(out, loops);
  PutByte(out, 0);
}

}  // namespace

std::vector<std::uint8_t> EncodeGif(const GifImage& image, GifLayout* layout) {
  CheckDimension(image.ScreenWidth, "screen width");
  CheckDimension(image.ScreenHeight, "screen height");
  std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
  PutWord(out, image.ScreenWidth);
  PutWord(out, image.ScreenHeight);
  const bool global = !image.GlobalPalette.empty();
  // Without a global table the size field is written as 0.
  const int global_bits = global ? TableBits(image.GlobalPalette.size()) : 1;
  // Colour resolution 8 bits; the table is not sorted.
  PutByte(out, (global ? 0x80 : 0) | (7 << 4) | (global_bits - 1));
  PutByte(out, image.BackgroundIndex);
  PutByte(out, 0);  // no aspect ratio
  if (global) PutTable(out, image.GlobalPalette);
  if (image.LoopCount >= 0) PutLoopExtension(out, image.LoopCount);
  if (layout) layout->Frames.clear();

  for (const GifFrame& frame : image.Frames) {
    CheckDimension(frame.Left, "frame left");
    CheckDimension(frame.Top, "frame top");
    CheckDimension(frame.Width, "frame width");
    CheckDimension(frame.Height, "frame height");
    const bool local = !frame.LocalPalette.empty();
    if (!local && !global) throw std::invalid_argument("GIF frame without a colour table");
    const int table_bits = local ? TableBits(frame.LocalPalette.size()) : global_bits;

    // The extension is written only when a field differs from its default or it is forced.
    if (frame.TransparentIndex >= 0 || frame.DelayCentiseconds != 0 || frame.Disposal != 0 ||
        frame.ForceControlExtension) {
      PutControlExtension(out, frame);
    }
    GifLayout::FrameSpan span;
    span.Descriptor = out.size();
    PutByte(out, 0x2C);
    PutWord(out, frame.Left);
    PutWord(out, frame.Top);
    PutWord(out, frame.Width);
    PutWord(out, frame.Height);
    PutByte(out, (local ? 0x80 : 0) | (frame.Interlaced ? 0x40 : 0) | (local ? table_bits - 1 : 0));
    if (local) PutTable(out, frame.LocalPalette);

    // Reorder the rows for interlacing; a short index list keeps only what it has.
    std::vector<std::uint8_t> stored;
    stored.reserve(frame.Indices.size());
    const std::size_t width = static_cast<std::size_t>(frame.Width);
    for (const int y : RowOrder(frame.Height, frame.Interlaced)) {
      const std::size_t begin = static_cast<std::size_t>(y) * width;
      // Rows past the data are dropped. Without interlacing every later row is past it too, but a
      // later pass may return to a lower row. Example: Width 8, Height 8 and 20 indices store row
      // 0, the first 4 pixels of row 2, then row 1.
      if (begin >= frame.Indices.size()) {
        if (frame.Interlaced) continue;
        break;
      }
      const std::size_t end = std::min(begin + width, frame.Indices.size());
      stored.insert(stored.end(), frame.Indices.begin() + static_cast<std::ptrdiff_t>(begin),
                    frame.Indices.begin() + static_cast<std::ptrdiff_t>(end));
    }
    if (frame.CodeSize != 0 && (frame.CodeSize < 2 || frame.CodeSize > 8)) {
      throw std::invalid_argument("GIF code size out of range");
    }
    // The default is never below 2: a 2-colour table (table_bits 1) uses code size 2.
    const int min_code_size = frame.CodeSize != 0 ? frame.CodeSize : std::max(2, table_bits);
    span.DataBegin = out.size();
    PutByte(out, min_code_size);
    PutSubBlocks(out, CompressLzw(stored, min_code_size));
    span.DataEnd = out.size();
    if (layout) layout->Frames.push_back(span);
  }
  PutByte(out, 0x3B);
  return out;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // Checked after close, so failing to open, write or flush all throw.
  if (!file) throw std::runtime_error("Cannot write " + path.string());
}

void WriteGif(const std::filesystem::path& path, const GifImage& image) {
  WriteBytes(path, EncodeGif(image));
}

std::vector<GifColor> FrameColors(const GifImage& image, std::size_t frame_index) {
  const GifFrame& frame = image.Frames.at(frame_index);
  const auto& palette = frame.LocalPalette.empty() ? image.GlobalPalette : frame.LocalPalette;
  std::vector<GifColor> colors;
  colors.reserve(frame.Indices.size());
  for (const std::uint8_t index : frame.Indices) {
    // Indices past the chosen table map to black. Indices are read in the row order given, not
    // reordered for interlacing.
    colors.push_back(index < palette.size() ? palette[index] : GifColor{});
  }
  return colors;
}

std::vector<std::uint8_t> Truncated(const std::vector<std::uint8_t>& bytes, std::size_t size) {
  return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes.size()))};
}

std::vector<std::uint8_t> PatternIndices(int width, int height, int colors, unsigned seed) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::uint32_t state = seed * 2654435761u + 1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Runs of equal colour (so LZW finds strings) broken by pseudo-random noise.
      state = state * 1664525u + 1013904223u;
      // Noise is added only when the top byte of state is a multiple of 7. colors must be at least
      // 1 for the modulo below.
      const unsigned noise = (state >> 24) % 7 == 0 ? (state >> 16) : 0;
      const unsigned value = static_cast<unsigned>(x / 3 + y / 2) + seed + noise;
      indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(value % static_cast<unsigned>(colors));
    }
  }
  return indices;
}

std::vector<GifColor> DistinctPalette(int count, unsigned seed) {
  std::vector<GifColor> palette;
  palette.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const unsigned v = static_cast<unsigned>(i) + seed * 7u;
    // Entry i differs from every other in at least one channel: red carries i itself.
    palette.push_back({static_cast<std::uint8_t>(i),
                       static_cast<std::uint8_t>((v * 37u + 11u) & 0xFF),
                       static_cast<std::uint8_t>((v * 101u + seed) & 0xFF)});
  }
  return palette;
}

GifImage TransparentIndexBeyondTable() {
  GifImage image;
  image.ScreenWidth = 8;
  image.ScreenHeight = 8;
  image.GlobalPalette = {{200, 30, 30}, {20, 180, 40}, {30, 40, 210}, {240, 220, 20}};
  GifFrame green;
  green.Width = green.Height = 8;
  green.Indices.assign(64, 1);
  GifFrame overlay;
  overlay.Width = overlay.Height = 8;
  // With the 4-entry global table the default code size would be 2, whose clear code is 4; size 8
  // lets 77 and 200 be literal codes.
  overlay.CodeSize = 8;
  overlay.TransparentIndex = 200;
  overlay.Disposal = 1;
  for (int i = 0; i < 64; ++i) overlay.Indices.push_back(i % 8 < 4 ? 200 : i % 8 < 7 ? 2 : 77);
  image.Frames = {green, overlay};
  return image;
}

}  // namespace tarnwell::test_support
