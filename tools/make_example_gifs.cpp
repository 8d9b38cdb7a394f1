// Writes the example pictures shipped in examples/: a small animation whose frames
// have their own sizes, offsets and colour tables, a single-frame 8-bit picture and a
// 1-bit picture. The output is deterministic, so running it again reproduces the
// committed files byte for byte.
//
// Usage: tarnwell-make-example-gifs [OUTPUT_FOLDER]   (default: the current folder)
#include <cstdio>
#include <exception>
#include <filesystem>

#include "gif_writer.h"

namespace {

using tarnwell::test_support::GifColor;
using tarnwell::test_support::GifFrame;
using tarnwell::test_support::GifImage;

// Three frames on a 96 x 64 screen: a full frame, a smaller one placed off the
// corner with a transparent index, and an interlaced one with a 16-colour table.
GifImage Animation() {
  GifImage image;
  image.ScreenWidth = 96;
  image.ScreenHeight = 64;
  image.LoopCount = 0;
  image.GlobalPalette = tarnwell::test_support::DistinctPalette(256, 1);

  GifFrame full;
  full.Width = 96;
  full.Height = 64;
  full.Indices = tarnwell::test_support::PatternIndices(96, 64, 256, 1);
  full.DelayCentiseconds = 40;
  image.Frames.push_back(full);

  GifFrame inset;
  inset.Left = 20;
  inset.Top = 12;
  inset.Width = 48;
  inset.Height = 32;
  inset.LocalPalette = tarnwell::test_support::DistinctPalette(64, 2);
  inset.Indices = tarnwell::test_support::PatternIndices(48, 32, 64, 2);
  inset.TransparentIndex = 5;
  inset.DelayCentiseconds = 40;
  image.Frames.push_back(inset);

  GifFrame interlaced;
  interlaced.Left = 8;
  interlaced.Top = 4;
  interlaced.Width = 80;
  interlaced.Height = 56;
  interlaced.LocalPalette = tarnwell::test_support::DistinctPalette(16, 3);
  interlaced.Indices = tarnwell::test_support::PatternIndices(80, 56, 16, 3);
  interlaced.Interlaced = true;
  interlaced.DelayCentiseconds = 40;
  image.Frames.push_back(interlaced);
  return image;
}

// One 8-bit frame: a colour gradient.
GifImage Gradient() {
  GifImage image;
  image.ScreenWidth = 128;
  image.ScreenHeight = 96;
  for (int i = 0; i < 256; ++i) {
    image.GlobalPalette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                   static_cast<std::uint8_t>((i * 3) & 0xFF)});
  }
  GifFrame frame;
  frame.Width = 128;
  frame.Height = 96;
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 128; ++x) frame.Indices.push_back(static_cast<std::uint8_t>((x * 2 + y) & 0xFF));
  }
  image.Frames.push_back(frame);
  return image;
}

// One 1-bit frame: a checkerboard of 8-pixel squares in two colours.
GifImage Checkerboard() {
  GifImage image;
  image.ScreenWidth = 64;
  image.ScreenHeight = 48;
  image.GlobalPalette = {GifColor{20, 40, 90}, GifColor{250, 240, 200}};
  GifFrame frame;
  frame.Width = 64;
  frame.Height = 48;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) frame.Indices.push_back(static_cast<std::uint8_t>(((x / 8) + (y / 8)) & 1));
  }
  image.Frames.push_back(frame);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
    std::filesystem::create_directories(folder);
    tarnwell::test_support::WriteGif(folder / "animation.gif", Animation());
    tarnwell::test_support::WriteGif(folder / "gradient.gif", Gradient());
    tarnwell::test_support::WriteGif(folder / "checkerboard.gif", Checkerboard());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnwell-make-example-gifs: %s\n", e.what());
    return 1;
  }
}
