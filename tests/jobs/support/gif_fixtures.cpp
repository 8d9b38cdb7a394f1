#include "gif_fixtures.h"

namespace tarnwell::test_support {

GifImage MixedAnimation() {
  GifImage image;
  image.ScreenWidth = 64;
  image.ScreenHeight = 48;
  image.GlobalPalette = DistinctPalette(256, 11);
  image.LoopCount = 0;

  GifFrame full;  // 8-bit global palette, whole screen
  full.Width = 64;
  full.Height = 48;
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
    frame.Indices = PatternIndices(width, height, 256, seed + static_cast<unsigned>(i));
    frame.DelayCentiseconds = 4;
    image.Frames.push_back(frame);
  }
  return image;
}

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
