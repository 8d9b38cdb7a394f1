// Writes the two animations the converter comparison runs on:
//   noisy.gif    FRAMES frames of 320 x 240, every pixel a random one of 256 colours
//                (content that LZW and deflate can hardly shrink);
//   cartoon.gif  FRAMES frames of 640 x 480 in 12 flat colours: a sky, a ground and
//                a few shapes that move from frame to frame (content that shrinks well).
// With --tiny it writes instead one animation of FRAMES frames of SIDE x SIDE pixels
// for the frame-count scaling runs (bench/scale_frames); with --many, COUNT small
// pictures ("image 1.gif" ...; 48 x 32 in 16 colours, each its own) for the window's
// listing runs (bench/window_vs_convert); with --screen, one animation on a screen of
// SIDE x SIDE pixels whose first frame fills the screen and whose further frames are
// small sprites moving over it, FRAMES frames in all, for the runs that time pages
// drawn as shown (bench/shown_pages); --sprites writes the same sprites alone on
// the screen, which is otherwise transparent.
// The output is the same on every run (a fixed seed).
//
// Usage: tarnwell-bench-gifs OUTPUT_FOLDER [FRAMES]   (FRAMES defaults to 100)
//        tarnwell-bench-gifs --tiny SIDE FRAMES OUTPUT_FILE
//        tarnwell-bench-gifs --many COUNT OUTPUT_FOLDER
//        tarnwell-bench-gifs --screen SIDE FRAMES OUTPUT_FILE
//        tarnwell-bench-gifs --sprites SIDE FRAMES OUTPUT_FILE
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <random>
#include <string>

#include "gif_writer.h"

namespace {

using tarnwell::test_support::GifColor;
using tarnwell::test_support::GifFrame;
using tarnwell::test_support::GifImage;

GifImage Noisy(int frames) {
  GifImage image;
  image.ScreenWidth = 320;
  image.ScreenHeight = 240;
  image.LoopCount = 0;
  image.GlobalPalette = tarnwell::test_support::DistinctPalette(256, 7);
  std::mt19937 random(20260101);
  for (int f = 0; f < frames; ++f) {
    GifFrame frame;
    frame.Width = 320;
    frame.Height = 240;
    frame.DelayCentiseconds = 4;
    frame.Indices.resize(320 * 240);
    for (auto& index : frame.Indices) {
      index = static_cast<std::uint8_t>(random() & 0xFF);
    }
    image.Frames.push_back(std::move(frame));
  }
  return image;
}

GifImage Cartoon(int frames) {
  constexpr int kWidth = 640;
  constexpr int kHeight = 480;
  GifImage image;
  image.ScreenWidth = kWidth;
  image.ScreenHeight = kHeight;
  image.LoopCount = 0;
  image.GlobalPalette = {{135, 206, 235}, {34, 139, 34}, {255, 215, 0},  {220, 20, 60},
                         {255, 255, 255}, {0, 0, 0},     {139, 69, 19},  {30, 144, 255},
                         {255, 140, 0},   {148, 0, 211}, {128, 128, 128}, {250, 128, 114}};
  for (int f = 0; f < frames; ++f) {
    GifFrame frame;
    frame.Width = kWidth;
    frame.Height = kHeight;
    frame.DelayCentiseconds = 4;
    frame.Indices.assign(kWidth * kHeight, 0);
    const int sunX = 80 + f * 4 % 480;
    const int ballX = (f * 9) % kWidth;
    const int ballY = 300 - std::abs((f * 7) % 120 - 60);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        std::uint8_t& index = frame.Indices[static_cast<std::size_t>(y) * kWidth + x];
        if (y > 340) {
          index = 1;  // ground
        }
        if ((x - sunX) * (x - sunX) + (y - 80) * (y - 80) < 45 * 45) {
          index = 2;  // sun
        }
        if (x > 400 && x < 560 && y > 220 && y <= 340) {
          index = (x / 40 + y / 40) % 2 == 0 ? 6 : 8;  // house
        }
        if ((x - ballX) * (x - ballX) + (y - ballY) * (y - ballY) < 30 * 30) {
          index = 3;  // ball
        }
        if (std::abs(x - y - f) % 97 == 0 && y > 345) {
          index = 5;  // a few dark strokes in the grass
        }
      }
    }
    image.Frames.push_back(std::move(frame));
  }
  return image;
}

// FRAMES frames of SIDE x SIDE, each pixel's colour index stepping from frame to
// frame, so no two neighbouring pages are alike.
GifImage Tiny(int side, int frames) {
  GifImage image;
  image.ScreenWidth = side;
  image.ScreenHeight = side;
  image.GlobalPalette = tarnwell::test_support::DistinctPalette(256, 5);
  for (int f = 0; f < frames; ++f) {
    GifFrame frame;
    frame.Width = side;
    frame.Height = side;
    for (int i = 0; i < side * side; ++i) {
      frame.Indices.push_back(static_cast<std::uint8_t>(f * 7 + i));
    }
    image.Frames.push_back(std::move(frame));
  }
  return image;
}

// A screen of `side` x `side` in 16 flat colours: a first frame of bands and
// squares that fills it (unless `spritesOnly`), then 64 x 64 sprites (a disc in
// three colours on the transparent colour) that move down its diagonal, one a
// frame, each kept on the screen (disposal 1). Every page shows the whole screen,
// changed only where the sprite went.
GifImage Screen(int side, int frames, bool spritesOnly) {
  constexpr int kSprite = 64;
  GifImage image;
  image.ScreenWidth = side;
  image.ScreenHeight = side;
  image.LoopCount = 0;
  image.GlobalPalette = tarnwell::test_support::DistinctPalette(16, 11);
  GifFrame first;
  first.Width = side;
  first.Height = side;
  first.DelayCentiseconds = 4;
  first.Indices.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int band = y / 37 % 6;
      const bool square = (x / 150 + y / 150) % 5 == 0;
      first.Indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(square ? 6 + x / 150 % 4 : band);
    }
  }
  if (!spritesOnly) image.Frames.push_back(std::move(first));
  const int travel = std::max(1, side - kSprite);
  for (int f = spritesOnly ? 0 : 1; f < frames; ++f) {
    GifFrame sprite;
    sprite.Left = sprite.Top = std::min(side - 1, f * travel / std::max(1, frames - 1));
    sprite.Width = std::min(kSprite, side - sprite.Left);
    sprite.Height = sprite.Width;
    sprite.TransparentIndex = 15;
    sprite.Disposal = 1;
    sprite.DelayCentiseconds = 4;
    for (int y = 0; y < sprite.Height; ++y) {
      for (int x = 0; x < sprite.Width; ++x) {
        const int dx = x - kSprite / 2;
        const int dy = y - kSprite / 2;
        const int r2 = dx * dx + dy * dy;
        sprite.Indices.push_back(static_cast<std::uint8_t>(r2 > 30 * 30 ? 15 : r2 > 20 * 20 ? 10 + f % 3 : 13));
      }
    }
    image.Frames.push_back(std::move(sprite));
  }
  return image;
}

// Picture `number` of the --many set: one 48 x 32 frame in 16 colours of its own.
GifImage Small(int number) {
  GifImage image;
  image.ScreenWidth = 48;
  image.ScreenHeight = 32;
  image.GlobalPalette = tarnwell::test_support::DistinctPalette(16, static_cast<unsigned>(number));
  GifFrame frame;
  frame.Width = 48;
  frame.Height = 32;
  frame.Indices = tarnwell::test_support::PatternIndices(48, 32, 16, static_cast<unsigned>(number));
  image.Frames.push_back(std::move(frame));
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool sized = mode == "--tiny" || mode == "--screen" || mode == "--sprites";
  if (argc < 2 || (sized && argc != 5) || (mode == "--many" && argc != 4)) {
    std::fprintf(stderr,
                 "Usage: tarnwell-bench-gifs OUTPUT_FOLDER [FRAMES]\n"
                 "       tarnwell-bench-gifs --tiny SIDE FRAMES OUTPUT_FILE\n"
                 "       tarnwell-bench-gifs --many COUNT OUTPUT_FOLDER\n"
                 "       tarnwell-bench-gifs --screen SIDE FRAMES OUTPUT_FILE\n"
                 "       tarnwell-bench-gifs --sprites SIDE FRAMES OUTPUT_FILE\n");
    return 2;
  }
  try {
    if (mode == "--many") {
      const int count = std::atoi(argv[2]);
      if (count <= 0) {
        std::fprintf(stderr, "tarnwell-bench-gifs: COUNT must be positive\n");
        return 2;
      }
      const std::filesystem::path folder = argv[3];
      std::filesystem::create_directories(folder);
      for (int i = 1; i <= count; ++i) {
        tarnwell::test_support::WriteGif(folder / ("image " + std::to_string(i) + ".gif"), Small(i));
      }
      return 0;
    }
    if (sized) {
      const int side = std::atoi(argv[2]);
      const int frames = std::atoi(argv[3]);
      if (side <= 0 || frames <= 0 || side > 65535) {
        std::fprintf(stderr, "tarnwell-bench-gifs: SIDE (up to 65535) and FRAMES must be positive\n");
        return 2;
      }
      tarnwell::test_support::WriteGif(argv[4], mode == "--tiny" ? Tiny(side, frames)
                                                                 : Screen(side, frames, mode == "--sprites"));
      return 0;
    }
    const std::filesystem::path folder = argv[1];
    const int frames = argc > 2 ? std::atoi(argv[2]) : 100;
    if (frames <= 0) {
      std::fprintf(stderr, "tarnwell-bench-gifs: FRAMES must be positive\n");
      return 2;
    }
    std::filesystem::create_directories(folder);
    tarnwell::test_support::WriteGif(folder / "noisy.gif", Noisy(frames));
    tarnwell::test_support::WriteGif(folder / "cartoon.gif", Cartoon(frames));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnwell-bench-gifs: %s\n", e.what());
    return 1;
  }
}
