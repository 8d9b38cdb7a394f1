// Writes the fuzz target's seed corpus: small GIF files made by the tests' own
// encoder, each showing one way a GIF can be built or damaged, plus a few files
// that are not GIFs at all. The output is deterministic (fixed seeds, no
// distribution objects), so running it again reproduces the committed corpus byte
// for byte.
//
// Usage: tarnwell-fuzz-seeds OUTPUT_FOLDER
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gif_writer.h"

namespace {

namespace ts = tarnwell::test_support;
using Bytes = std::vector<std::uint8_t>;

ts::GifFrame Frame(int width, int height, int colors, unsigned seed) {
  ts::GifFrame frame;
  frame.Width = width;
  frame.Height = height;
  frame.Indices = ts::PatternIndices(width, height, colors, seed);
  return frame;
}

// A logical screen with a global table of `colors` colours, and no frames yet.
ts::GifImage Screen(int width, int height, int colors, unsigned seed) {
  ts::GifImage image;
  image.ScreenWidth = width;
  image.ScreenHeight = height;
  image.GlobalPalette = ts::DistinctPalette(colors, seed);
  return image;
}

ts::GifImage Single(int width, int height, int colors, unsigned seed) {
  ts::GifImage image = Screen(width, height, colors, seed);
  image.Frames.push_back(Frame(width, height, colors, seed));
  return image;
}

// Four frames of their own sizes: global and local tables of 2, 4, 16 and 256
// colours, delays, disposal methods and a loop extension.
ts::GifImage Animation() {
  ts::GifImage image = Screen(24, 16, 16, 3);
  image.LoopCount = 0;
  image.Frames.push_back(Frame(24, 16, 16, 1));
  ts::GifFrame two = Frame(10, 6, 2, 2);
  two.LocalPalette = ts::DistinctPalette(2, 2);
  two.DelayCentiseconds = 10;
  two.Disposal = 2;
  image.Frames.push_back(two);
  ts::GifFrame four = Frame(7, 9, 4, 3);
  four.LocalPalette = ts::DistinctPalette(4, 3);
  four.Disposal = 3;
  image.Frames.push_back(four);
  ts::GifFrame full = Frame(12, 12, 256, 4);
  full.LocalPalette = ts::DistinctPalette(256, 4);
  full.DelayCentiseconds = 25;
  image.Frames.push_back(full);
  return image;
}

ts::GifImage Interlaced() {
  ts::GifImage image = Screen(6, 9, 16, 5);
  for (int height = 1; height <= 9; ++height) {
    ts::GifFrame frame = Frame(6, height, 16, static_cast<unsigned>(height));
    frame.Interlaced = true;
    image.Frames.push_back(frame);
  }
  return image;
}

ts::GifImage Transparent() {
  ts::GifImage image = Single(8, 8, 4, 6);
  image.Frames[0].TransparentIndex = 1;
  ts::GifFrame second = Frame(8, 8, 4, 7);
  second.TransparentIndex = 3;
  second.Disposal = 1;
  image.Frames.push_back(second);
  return image;
}

// Frames placed at offsets: inside the screen, and one reaching past its edge.
ts::GifImage Offsets() {
  ts::GifImage image = Screen(20, 10, 8, 8);
  ts::GifFrame inside = Frame(5, 4, 8, 1);
  inside.Left = 3;
  inside.Top = 2;
  image.Frames.push_back(inside);
  ts::GifFrame past = Frame(9, 7, 8, 2);
  past.Left = 15;
  past.Top = 6;
  image.Frames.push_back(past);
  return image;
}

// A frame that declares `width` x `height` but carries only a few pixels of data.
ts::GifImage Declared(int width, int height) {
  ts::GifImage image = Screen(1, 1, 2, 9);
  ts::GifFrame frame;
  frame.Width = width;
  frame.Height = height;
  frame.Indices = {0, 1, 1, 0};
  image.Frames.push_back(frame);
  return image;
}

ts::GifImage ZeroSized() {
  ts::GifImage image = Screen(4, 4, 4, 10);
  image.Frames.push_back(Frame(0, 4, 4, 1));
  image.Frames.push_back(Frame(4, 0, 4, 2));
  image.Frames.push_back(Frame(0, 0, 4, 3));
  image.Frames.push_back(Frame(4, 4, 4, 4));
  return image;
}

ts::GifImage TinyFrames(int count) {
  ts::GifImage image = Screen(1, 1, 256, 11);
  for (int i = 0; i < count; ++i) {
    ts::GifFrame frame;
    frame.Width = 1;
    frame.Height = 1;
    frame.Indices = {static_cast<std::uint8_t>(i * 37)};
    image.Frames.push_back(frame);
  }
  return image;
}

// Random 256-colour noise: long enough that the LZW table fills and clear codes follow.
ts::GifImage Noise() {
  ts::GifImage image = Single(48, 48, 256, 12);
  std::uint32_t state = 12345;
  for (std::uint8_t& index : image.Frames[0].Indices) {
    state = state * 1664525u + 1013904223u;
    index = static_cast<std::uint8_t>(state >> 24);
  }
  return image;
}

// A screen of `width` x `height` holding `frames` frames of one pixel each, spread
// over it: every page drawn as shown is as large as the screen.
ts::GifImage PixelsOnALargeScreen(int width, int height, int frames) {
  ts::GifImage image;
  image.ScreenWidth = width;
  image.ScreenHeight = height;
  image.GlobalPalette = {{0, 120, 60}, {250, 200, 10}};
  for (int i = 0; i < frames; ++i) {
    ts::GifFrame frame;
    frame.Left = i * 53 % width;
    frame.Top = static_cast<int>(static_cast<long long>(i) * 1091 % height);
    frame.Width = 1;
    frame.Height = 1;
    frame.Indices = {static_cast<std::uint8_t>(i % 2)};
    image.Frames.push_back(frame);
  }
  return image;
}

// Flips a few bytes of the given range, chosen by a fixed linear congruential walk.
Bytes Scrambled(Bytes bytes, std::size_t begin, std::size_t end, int flips, std::uint32_t seed) {
  for (int i = 0; i < flips && end > begin; ++i) {
    seed = seed * 1664525u + 1013904223u;
    bytes[begin + (seed >> 8) % (end - begin)] ^= static_cast<std::uint8_t>(1u << (seed >> 29));
  }
  return bytes;
}

Bytes Inserted(Bytes bytes, std::size_t at, const Bytes& extra) {
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
  return bytes;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A GIF of one `width` x `height` frame under a 4-colour global table whose data is
// the LZW codes given, written at the widths a decoder reads them (least
// significant bit first, growing as its table fills), with no end code unless one
// is given: streams our encoder never writes.
Bytes CodedFrame(int width, int height, const std::vector<int>& codes) {
  constexpr int kCodeSize = 2;
  constexpr int kClear = 1 << kCodeSize;
  Bytes data;
  std::uint32_t bits = 0;
  int count = 0;
  int codeWidth = kCodeSize + 1;
  int next = kClear + 2;
  bool first = true;
  for (const int code : codes) {
    bits |= static_cast<std::uint32_t>(code) << count;
    for (count += codeWidth; count >= 8; count -= 8, bits >>= 8) data.push_back(static_cast<std::uint8_t>(bits));
    if (code == kClear) {
      codeWidth = kCodeSize + 1;
      next = kClear + 2;
      first = true;
      continue;
    }
    if (!first && next < 4096) ++next;
    first = false;
    if (next >= (1 << codeWidth) && codeWidth < 12) ++codeWidth;
  }
  if (count > 0) data.push_back(static_cast<std::uint8_t>(bits));
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a', static_cast<std::uint8_t>(width), 0, static_cast<std::uint8_t>(height), 0,
               0xF1, 0, 0, 0, 0, 0, 90, 90, 90, 170, 170, 170, 250, 250, 250,
               0x2C, 0, 0, 0, 0, static_cast<std::uint8_t>(width), 0, static_cast<std::uint8_t>(height), 0, 0,
               kCodeSize};
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, data.size() - at);
    gif.push_back(static_cast<std::uint8_t>(n));
    gif.insert(gif.end(), data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  gif.push_back(0);
  gif.push_back(';');
  return gif;
}

// Codes that fill the table and go on without a clear code, then stop short.
std::vector<int> FullTableWithoutClear() {
  std::vector<int> codes = {4, 1};
  for (int i = 0; i < 4090; ++i) codes.push_back(1 + i % 3);
  codes.insert(codes.end(), {3, 2, 6, 4095});
  return codes;
}

// A 3 x 2 24-bit BMP: content of another type that the image library reads.
Bytes Bitmap() {
  Bytes bmp = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,          // file header
               40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,        // size, 3 x 2, planes, bpp
               0, 0, 0, 0, 24, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,
               0, 0, 0, 0, 0, 0, 0, 0};
  for (int row = 0; row < 2; ++row) {
    for (int x = 0; x < 3; ++x) {
      bmp.push_back(static_cast<std::uint8_t>(40 * x));
      bmp.push_back(static_cast<std::uint8_t>(100 + 50 * row));
      bmp.push_back(static_cast<std::uint8_t>(200 - 60 * x));
    }
    bmp.insert(bmp.end(), 3, 0);  // rows are padded to whole 32-bit words
  }
  return bmp;
}

// An icon file of two 24-bit icons, 2 x 2 and 3 x 1: FreeImage opens it as two
// frames whatever its name, and its directory, counted in its header, is the part
// of the format that is easiest to get wrong.
Bytes Icon() {
  struct Size {
    std::uint32_t Width, Height;
  };
  const Size sizes[] = {{2, 2}, {3, 1}};
  Bytes out = {0, 0, 1, 0, 2, 0};
  auto put = [&out](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  auto pixelBytes = [](const Size& s) { return (s.Width * 3 + 3) / 4 * 4 * s.Height; };
  auto maskBytes = [](const Size& s) { return 4 * s.Height; };  // one bit a pixel, rows of 32 bits
  std::uint32_t offset = 6 + 16 * std::size(sizes);
  for (const Size& s : sizes) {
    const std::uint32_t bytes = 40 + pixelBytes(s) + maskBytes(s);
    put(s.Width, 1), put(s.Height, 1), put(0, 1), put(0, 1), put(1, 2), put(24, 2), put(bytes, 4), put(offset, 4);
    offset += bytes;
  }
  for (const Size& s : sizes) {
    put(40, 4), put(s.Width, 4), put(2 * s.Height, 4), put(1, 2), put(24, 2);  // the height counts the mask too
    for (int i = 0; i < 6; ++i) put(0, 4);
    for (std::uint32_t i = 0; i < pixelBytes(s); ++i) out.push_back(static_cast<std::uint8_t>(37 * i + s.Width));
    out.insert(out.end(), maskBytes(s), 0);
  }
  return out;
}

std::map<std::string, Bytes> Corpus() {
  std::map<std::string, Bytes> files;
  files["single-1bit-global.gif"] = ts::EncodeGif(Single(8, 3, 2, 1));
  files["single-2bit-global.gif"] = ts::EncodeGif(Single(5, 4, 4, 2));
  files["single-4bit-global.gif"] = ts::EncodeGif(Single(9, 7, 16, 3));
  files["single-8bit-global.gif"] = ts::EncodeGif(Single(16, 16, 256, 4));
  files["lzw-table-full.gif"] = ts::EncodeGif(Noise());
  files["interlaced-heights-1-to-9.gif"] = ts::EncodeGif(Interlaced());
  files["transparency.gif"] = ts::EncodeGif(Transparent());
  files["frame-offsets.gif"] = ts::EncodeGif(Offsets());
  files["zero-sized-frames.gif"] = ts::EncodeGif(ZeroSized());
  files["declared-at-pixel-limit.gif"] = ts::EncodeGif(Declared(16384, 16384));
  files["declared-over-pixel-limit.gif"] = ts::EncodeGif(Declared(16385, 16384));
  files["declared-65535-square.gif"] = ts::EncodeGif(Declared(65535, 65535));
  files["data-shorter-than-frame.gif"] = ts::EncodeGif(Declared(10, 10));
  files["40-frames-1x1.gif"] = ts::EncodeGif(TinyFrames(40));
  files["screen-16384-square-one-pixel.gif"] = ts::EncodeGif(PixelsOnALargeScreen(16384, 16384, 1));
  files["screen-350x65535-sixty-pixels.gif"] = ts::EncodeGif(PixelsOnALargeScreen(350, 65535, 60));
  files["transparent-index-beyond-table.gif"] = ts::EncodeGif(ts::TransparentIndexBeyondTable());

  // One local table only, so that clearing its flag leaves a frame without any table.
  ts::GifImage local = Single(6, 5, 16, 13);
  local.Frames[0].LocalPalette = local.GlobalPalette;
  local.GlobalPalette.clear();
  ts::GifLayout localLayout;
  Bytes noTable = ts::EncodeGif(local, &localLayout);
  files["single-4bit-local.gif"] = noTable;
  noTable[localLayout.Frames[0].Descriptor + 9] &= 0x7F;
  files["no-colour-table.gif"] = noTable;

  // Damage to the four-frame animation, whose parts the encoder locates.
  ts::GifImage animation = Animation();
  ts::GifLayout layout;
  const Bytes whole = ts::EncodeGif(animation, &layout);
  files["animation-local-tables.gif"] = whole;
  const auto& f0 = layout.Frames[0];
  const auto& f1 = layout.Frames[1];
  files["truncated-in-header.gif"] = ts::Truncated(whole, 9);
  files["truncated-in-colour-table.gif"] = ts::Truncated(whole, 30);
  files["truncated-in-descriptor.gif"] = ts::Truncated(whole, f0.Descriptor + 5);
  files["truncated-in-first-data.gif"] = ts::Truncated(whole, (f0.DataBegin + f0.DataEnd) / 2);
  files["truncated-in-second-data.gif"] = ts::Truncated(whole, (f1.DataBegin + f1.DataEnd) / 2);
  files["truncated-before-trailer.gif"] = ts::Truncated(whole, whole.size() - 1);
  files["scrambled-first-data.gif"] = Scrambled(whole, f0.DataBegin + 1, f0.DataEnd, 6, 1);
  files["scrambled-every-frame.gif"] = Scrambled(whole, f0.Descriptor, whole.size(), 12, 2);
  files["scrambled-descriptors.gif"] = Scrambled(whole, f1.Descriptor, f1.DataBegin, 3, 3);
  Bytes codeSize = whole;
  codeSize[f0.DataBegin] = 1;
  files["code-size-1.gif"] = codeSize;
  codeSize[f0.DataBegin] = 12;
  files["code-size-12.gif"] = codeSize;
  Bytes old = whole;
  old[4] = '7';
  files["gif87a-signature.gif"] = old;
  files["trailing-garbage.gif"] = Inserted(whole, whole.size(), Text("after the trailer"));
  files["stray-byte-after-frame.gif"] = Inserted(whole, f1.DataEnd, {0});
  files["cut-inside-comment.gif"] = ts::Truncated(Inserted(whole, f1.DataEnd, {0x21, 0xFE, 9, 'c', 'u', 't'}), f1.DataEnd + 6);
  // Runs of comments, empty ones among them, before the first two frames, one of
  // them between the second frame's control extension and its image.
  const Bytes comments = {0x21, 0xFE, 0, 0x21, 0xFE, 2, 'a', 'b', 0, 0x21, 0xFF, 0, 0x21, 0xFE, 0};
  files["comments-between-frames.gif"] = Inserted(Inserted(whole, f1.Descriptor, comments), f0.Descriptor, comments);
  files["lzw-full-table-without-clear.gif"] = CodedFrame(64, 65, FullTableWithoutClear());
  files["lzw-code-past-next-entry.gif"] = CodedFrame(4, 4, {4, 1, 7, 1, 2, 3, 5});
  // A comment, a plain text extension and an unknown application extension before
  // the first frame.
  files["extensions-before-frame.gif"] =
      Inserted(whole, f0.Descriptor,
               {0x21, 0xFE, 3, 'h', 'e', 'y', 0,                                         // comment
                0x21, 0x01, 12, 0, 0, 0, 0, 8, 0, 8, 0, 8, 8, 1, 0, 2, 'o', 'k', 0,     // plain text
                0x21, 0xFF, 11, 'T', 'A', 'R', 'N', 'W', 'E', 'L', 'L', '1', '.', '0', 1, 7, 0});

  // Eight-bit data under a global table cut to two entries: indices past the table.
  Bytes beyond = ts::EncodeGif(Single(8, 8, 256, 14));
  beyond[10] = static_cast<std::uint8_t>(beyond[10] & 0xF8);
  beyond.erase(beyond.begin() + 13 + 6, beyond.begin() + 13 + 768);
  files["indices-beyond-palette.gif"] = beyond;

  files["empty.gif"] = {};
  files["not-a-picture.gif"] = Text("This is a text file with a .gif name.\n");
  files["signature-only.gif"] = Text("GIF89a");
  files["bitmap-named-gif.gif"] = Bitmap();
  files["icon-named-gif.gif"] = Icon();
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: tarnwell-fuzz-seeds OUTPUT_FOLDER\n");
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : Corpus()) ts::WriteBytes(folder / name, bytes);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnwell-fuzz-seeds: %s\n", e.what());
    return 1;
  }
}
