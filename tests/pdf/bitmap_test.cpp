// The bitmap the engine reads: sizes, row access and drawing between formats.
#include "pdf/bitmap.h"

#include <gtest/gtest.h>

namespace tarnwell::pdf {
namespace {

TEST(Bitmap, RowsAreWholeWordsAndCountedFromTheTop) {
  TBitmap bitmap(5, 3, TPixelFormat::pf24bit);
  EXPECT_EQ(bitmap.BytesPerRow(), 16u);  // 15 bytes rounded up to whole 32-bit words
  bitmap.ScanLine(0)[0] = 7;
  EXPECT_EQ(bitmap.ScanLine(1) - bitmap.ScanLine(0), 16);
  EXPECT_EQ(bitmap.PixelColor(0, 0).Blue, 7);
  EXPECT_THROW(bitmap.ScanLine(3), std::out_of_range);
  EXPECT_THROW(bitmap.ScanLine(-1), std::out_of_range);
}

TEST(Bitmap, RefusesSizesItCannotHold) {
  EXPECT_THROW(TBitmap(70000, 70000, TPixelFormat::pfDevice), EBitmapError);
  EXPECT_THROW(TBitmap(-1, 5, TPixelFormat::pf24bit), EBitmapError);
  EXPECT_THROW(TBitmap(1, 1, TPixelFormat::pfCustom), EBitmapError);
  TBitmap empty;
  EXPECT_EQ(empty.Width(), 0);
  EXPECT_EQ(empty.PixelFormat(), TPixelFormat::pfDevice);
}

// Every format keeps a colour it can represent exactly when a picture is drawn into it
// and read back.
class BitmapFormatRoundTrip : public ::testing::TestWithParam<TPixelFormat> {};

TEST_P(BitmapFormatRoundTrip, DrawKeepsColours) {
  TBitmap source(9, 4, TPixelFormat::pf24bit);
  const TPaletteEntry colours[] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 9; ++x) source.SetPixelColor(x, y, colours[(x + y) % 5]);
  }
  TBitmap target(9, 4, GetParam());
  target.Draw(source);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 9; ++x) {
      const TPaletteEntry want = colours[(x + y) % 5];
      EXPECT_EQ(target.PixelColor(x, y), want) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, BitmapFormatRoundTrip,
                         ::testing::Values(TPixelFormat::pfDevice, TPixelFormat::pf4bit,
                                           TPixelFormat::pf8bit, TPixelFormat::pf15bit,
                                           TPixelFormat::pf16bit, TPixelFormat::pf24bit,
                                           TPixelFormat::pf32bit));

TEST(Bitmap, OneBitKeepsBlackAndWhiteAndMapsOthersToTheNearest) {
  TBitmap source(3, 1, TPixelFormat::pf24bit);
  source.SetPixelColor(0, 0, {255, 255, 255});
  source.SetPixelColor(1, 0, {20, 20, 20});
  source.SetPixelColor(2, 0, {230, 240, 250});
  TBitmap target(3, 1, TPixelFormat::pf1bit);
  target.Draw(source);
  EXPECT_EQ(target.ScanLine(0)[0], 0xA0);  // white, black, white: bits 1 0 1
}

TEST(Bitmap, PaletteDrawnIntoWiderPaletteKeepsIndicesAndPalette) {
  TBitmap source(10, 2, TPixelFormat::pf4bit);
  source.Palette()[3] = {10, 20, 30};
  source.Palette()[12] = {200, 100, 50};
  source.ScanLine(1)[1] = 0x3C;  // pixel 2 -> index 3, pixel 3 -> index 12
  TBitmap target(10, 2, TPixelFormat::pf8bit);
  target.Draw(source);
  EXPECT_EQ(target.ScanLine(1)[2], 3);
  EXPECT_EQ(target.ScanLine(1)[3], 12);
  EXPECT_EQ(target.Palette()[12], (TPaletteEntry{200, 100, 50}));

  TBitmap device(10, 2, TPixelFormat::pfDevice);
  device.Draw(source);
  const std::uint8_t* p = device.ScanLine(1) + 4 * 2;
  EXPECT_EQ(p[0], 30);  // blue, green, red, unused
  EXPECT_EQ(p[1], 20);
  EXPECT_EQ(p[2], 10);
}

TEST(Bitmap, DrawClipsToTheSmallerPicture) {
  // Every pixel of the source has a colour of its own.
  const auto colour = [](int x, int y) { return TPaletteEntry{static_cast<std::uint8_t>(10 * y + x + 1), 2, 3}; };
  TBitmap source(4, 4, TPixelFormat::pf24bit);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) source.SetPixelColor(x, y, colour(x, y));
  }
  TBitmap small(2, 2, TPixelFormat::pf24bit);
  small.Draw(source);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) EXPECT_EQ(small.PixelColor(x, y), colour(x, y)) << x << "," << y;
    // Nothing beyond the row's two pixels is written: its padding stays zero.
    for (std::size_t i = 6; i < small.BytesPerRow(); ++i) EXPECT_EQ(small.ScanLine(y)[i], 0) << y << ":" << i;
  }
  TBitmap large(6, 6, TPixelFormat::pf24bit);
  large.Draw(source);
  EXPECT_EQ(large.PixelColor(3, 3), colour(3, 3));
  EXPECT_EQ(large.PixelColor(5, 5), (TPaletteEntry{0, 0, 0}));
}

}  // namespace
}  // namespace tarnwell::pdf
