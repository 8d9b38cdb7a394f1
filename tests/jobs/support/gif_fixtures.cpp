/*
 * Describes GIF animations and stills as in-memory `GifImage` values built from `DistinctPalette`
 * and `PatternIndices`, for the tests to encode and read back. The fixtures vary palette depth,
 * global against local tables, frame offsets, transparency, interlacing and disposal methods, so
 * each one exercises a different decoding path. `ExpectedPage` turns one frame's colours into
 * packed RGB bytes, to be compared with the pages a conversion produces.
 */
#include "gif_fixtures.h"

namespace tarnwell::test_support {

// Every frame lies inside the 64 x 48 screen: 10 + 21 = 31 and 7 + 13 = 20 for the second frame, 3
// + 37 = 40 and 2 + 29 = 31 for the third.
GifImage MixedAnimation() {
  GifImage image;
  image.ScreenWidth = 64;
  image.ScreenHeight = 48;
  image.GlobalPalette = DistinctPalette(256, 11);
  image.LoopCount = 0;

  GifFrame full;  // 8-bit global palette, whole screen
  full.Width = 64;
  full.Height = 48;
  // Indices span all 256 entries, so the global table has to be a full 8-bit one.
  full.Indices = PatternIndices(64, 48, 256, 1);
  full.DelayCentiseconds = 5;
  image.Frames.push_back(full);

  GifFrame smallOffset;  // 1-bit local palette, placed off the origin, transparent index
  smallOffset.Left = 10;
  smallOffset.Top = 7;
  smallOffset.Width = 21;
  smallOffset.Height = 13;
  smallOffset.LocalPalette = DistinctPalette(2, 23);
  smallOffset.Indices = PatternIndices(21, 13, 2, 2);
  // With a two-entry local table, index 1 makes the table's second colour the transparent one.
  smallOffset.TransparentIndex = 1;
  image.Frames.push_back(smallOffset);

  GifFrame interlaced;  // 4-bit local palette, interlaced rows, another size
  interlaced.Left = 3;
  interlaced.Top = 2;
  interlaced.Width = 37;
  interlaced.Height = 29;
  interlaced.LocalPalette = DistinctPalette(16, 37);
  interlaced.Indices = PatternIndices(37, 29, 16, 3);
  interlaced.Interlaced = true;
  image.Frames.push_back(interlaced);
  return image;
}

// No palette is set here, so the frame draws from the image's global table unless a caller adds a
// local one.
GifFrame PatternFrame(int left, int top, int width, int height, int colors, unsigned seed, int disposal) {
  GifFrame frame;
  frame.Left = left;
  frame.Top = top;
  frame.Width = width;
  frame.Height = height;
  frame.Indices = PatternIndices(width, height, colors, seed);
  frame.Disposal = disposal;
  return frame;
}

GifImage ComposedAnimation() {
  GifImage image;
  image.ScreenWidth = 40;
  image.ScreenHeight = 30;
  image.GlobalPalette = {{200, 40, 40}, {40, 160, 40}, {40, 40, 200}, {0, 0, 0}};
  image.LoopCount = 0;

  // Index 3 of the global table is the black entry, so those pixels become the holes.
  GifFrame holes = PatternFrame(3, 2, 20, 14, 4, 4, 1);
  holes.TransparentIndex = 3;
  image.Frames.push_back(holes);

  GifFrame manyColors = PatternFrame(10, 8, 16, 16, 256, 0, 0);
  manyColors.ForceControlExtension = true;  // disposal 0 said, not left out
  manyColors.LocalPalette = DistinctPalette(256, 50);
  // 37 is odd and so coprime with 256, which makes i * 37 + 11 modulo 256 hit each index exactly
  // once across the 256 pixels of this 16 x 16 frame; e.g. i = 0 gives 11, i = 1 gives 48, and i =
  // 7 gives 270, which wraps to 14.
  for (int i = 0; i < 256; ++i) manyColors.Indices[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 37 + 11);
  image.Frames.push_back(manyColors);

  // 20 + 24 = 44 exceeds the 40-pixel width and 12 + 20 = 32 exceeds the 30-pixel height, so the
  // overlay hangs past both edges.
  GifFrame overlay = PatternFrame(20, 12, 24, 20, 16, 5, 2);
  overlay.LocalPalette = DistinctPalette(16, 90);
  overlay.TransparentIndex = 0;
  overlay.Interlaced = true;
  image.Frames.push_back(overlay);

  image.Frames.push_back(PatternFrame(0, 0, 8, 8, 3, 6, 3));
  // The frame starts at x = 30 and is 10 wide, so it ends exactly on the right edge of the screen.
  image.Frames.push_back(PatternFrame(30, 0, 10, 10, 2, 7, 1));
  // Starting at (41, 31) on a 40 x 30 screen, none of this frame's pixels lands on the screen.
  image.Frames.push_back(PatternFrame(41, 31, 3, 3, 3, 9, 3));
  return image;
}

GifImage SmallStill() {
  GifImage image;
  image.ScreenWidth = 12;
  image.ScreenHeight = 10;
  image.GlobalPalette = {{90, 20, 140}, {20, 140, 90}};
  image.Frames.push_back(PatternFrame(3, 4, 6, 5, 2, 8));
  return image;
}

// The frame fills the whole screen, and the same seed drives both the palette and the indices.
GifImage SingleFrame(int width, int height, unsigned seed) {
  GifImage image;
  image.ScreenWidth = width;
  image.ScreenHeight = height;
  image.GlobalPalette = DistinctPalette(16, seed);
  GifFrame frame;
  frame.Width = width;
  frame.Height = height;
  frame.Indices = PatternIndices(width, height, 16, seed);
  image.Frames.push_back(frame);
  return image;
}

GifImage NoisyAnimation(int frames, int width, int height, unsigned seed) {
  GifImage image;
  image.ScreenWidth = width;
  image.ScreenHeight = height;
  image.GlobalPalette = DistinctPalette(256, seed);
  for (int i = 0; i < frames; ++i) {
    GifFrame frame;
    frame.Width = width;
    frame.Height = height;
    // Each frame gets seed + i, so consecutive frames differ in content while sharing one palette.
    frame.Indices = PatternIndices(width, height, 256, seed + static_cast<unsigned>(i));
    frame.DelayCentiseconds = 4;
    image.Frames.push_back(frame);
  }
  return image;
}

// The page takes its size from the frame, not the screen; for example, frame 1 of MixedAnimation
// gives a 21 x 13 page of 819 bytes.
test_support::RgbImage ExpectedPage(const GifImage& image, std::size_t frame) {
  test_support::RgbImage page;
  page.Width = image.Frames[frame].Width;
  page.Height = image.Frames[frame].Height;
  for (const GifColor& color : FrameColors(image, frame)) {
    page.Pixels.push_back(color.Red);
    page.Pixels.push_back(color.Green);
    page.Pixels.push_back(color.Blue);
  }
  return page;
}

}  // namespace tarnwell::test_support
