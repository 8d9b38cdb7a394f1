#include <FreeImage.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "imaging/errors.h"
#include "imaging_fixture.h"

namespace tarnwell::imaging {
namespace {

using test_support::DistinctPalette;
using test_support::GifFrame;
using test_support::GifImage;
using test_support::PatternIndices;

GifFrame Frame(int width, int height, int colors, unsigned seed) {
  GifFrame frame;
  frame.Width = width;
  frame.Height = height;
  frame.Indices = PatternIndices(width, height, colors, seed);
  return frame;
}

GifImage SingleFrame(int width, int height, int colors, unsigned seed) {
  GifImage gif;
  gif.ScreenWidth = width;
  gif.ScreenHeight = height;
  gif.GlobalPalette = DistinctPalette(colors, seed);
  gif.Frames.push_back(Frame(width, height, colors, seed));
  return gif;
}

// Three frames of differing sizes on a larger screen, placed at offsets, each with a
// local palette of its own size, one with a transparent index and one interlaced.
GifImage Animation() {
  GifImage gif;
  gif.ScreenWidth = 120;
  gif.ScreenHeight = 90;
  gif.LoopCount = 0;
  gif.GlobalPalette = DistinctPalette(4, 9);
  GifFrame a = Frame(120, 90, 4, 1);
  a.DelayCentiseconds = 10;
  GifFrame b = Frame(33, 17, 16, 2);
  b.Left = 50;
  b.Top = 60;
  b.LocalPalette = DistinctPalette(16, 2);
  b.TransparentIndex = 3;
  GifFrame c = Frame(71, 45, 256, 3);
  c.Left = 7;
  c.Top = 5;
  c.LocalPalette = DistinctPalette(256, 3);
  c.Interlaced = true;
  gif.Frames = {a, b, c};
  return gif;
}

TEST_F(ImagingTest, AnimationOpensWithEveryFrameAtItsOwnSize) {
  const GifImage gif = Animation();
  image_.OpenMultiFrameImage(Write("anim.gif", gif));
  ASSERT_NE(image_.CurrentImage(), nullptr);
  EXPECT_EQ(image_.FrameCount(), 3);
  EXPECT_EQ(image_.CurrentPageIndex, 0);
  for (int i = 0; i < 3; ++i) ExpectFrameMatches(gif, i);
  EXPECT_EQ(image_.CurrentPage(), nullptr);
}

TEST_F(ImagingTest, DeclaredSizesAndDelaysAreReadWithoutDecodingAFrame) {
  GifImage gif = Animation();
  gif.Frames[2].DelayCentiseconds = 300;  // past one byte
  image_.OpenMultiFrameImage(Write("anim.gif", gif));
  const std::optional<std::uint32_t> delays[] = {100, 0, 3000, std::nullopt};
  const std::optional<TMultiFrameImage::TFrameSize> sizes[] = {
      TMultiFrameImage::TFrameSize{120, 90}, TMultiFrameImage::TFrameSize{33, 17},
      TMultiFrameImage::TFrameSize{71, 45}, std::nullopt};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(image_.FrameDelay(i), delays[i]) << i;
    const auto size = image_.DeclaredFrameSize(i);
    ASSERT_EQ(size.has_value(), sizes[i].has_value()) << i;
    if (size) {
      EXPECT_EQ(size->Width, sizes[i]->Width);
      EXPECT_EQ(size->Height, sizes[i]->Height);
    }
  }
  EXPECT_EQ(image_.CurrentPage(), nullptr);
  image_.CloseMultiFrameImage();
  EXPECT_EQ(image_.FrameDelay(0), std::nullopt);
  EXPECT_EQ(image_.DeclaredFrameSize(0).has_value(), false);
}

TEST_F(ImagingTest, SingleFrameCountsOne) {
  image_.OpenMultiFrameImage(Write("one.gif", SingleFrame(10, 10, 16, 4)));
  EXPECT_EQ(image_.FrameCount(), 1);
}

TEST_F(ImagingTest, TransparentIndexShowsItsPaletteColour) {
  GifImage gif = SingleFrame(8, 8, 4, 5);
  gif.Frames[0].Indices.assign(64, 2);
  gif.Frames[0].TransparentIndex = 2;
  image_.OpenMultiFrameImage(Write("transparent.gif", gif));
  ExpectFrameMatches(gif, 0);
}

TEST_F(ImagingTest, SecondOpenClosesTheFirst) {
  image_.OpenMultiFrameImage(Write("anim.gif", Animation()));
  ASSERT_EQ(image_.FrameCount(), 3);
  image_.CurrentPageIndex = 2;
  const GifImage one = SingleFrame(21, 13, 256, 6);
  image_.OpenMultiFrameImage(Write("one.gif", one));
  EXPECT_EQ(image_.FrameCount(), 1);
  EXPECT_EQ(image_.CurrentPageIndex, 0);
  ExpectFrameMatches(one, 0);

  // A failed open leaves no image at all, not the previous one.
  image_.OpenMultiFrameImage((folder_ / "missing.gif").string());
  EXPECT_EQ(image_.CurrentImage(), nullptr);
  EXPECT_EQ(image_.FrameCount(), 0);
}

TEST_F(ImagingTest, CloseWithNoImageDoesNothing) {
  image_.CloseMultiFrameImage();
  image_.CloseMultiFrameImage();
  EXPECT_EQ(image_.CurrentImage(), nullptr);
  image_.UnlockFrame();
  EXPECT_EQ(image_.FrameCount(), 0);
}

TEST_F(ImagingTest, NullFrameQueriesGiveZero) {
  {
    TFrameLock none(image_, 0);  // no image open
    EXPECT_FALSE(none.Locked());
    EXPECT_EQ(image_.FrameWidth(), 0u);
    EXPECT_THROW(image_.CreateFrameBitmap(), EImageError);
  }
  image_.OpenMultiFrameImage(Write("one.gif", SingleFrame(5, 5, 2, 1)));
  for (const int index : {-1, 1, 1000}) {
    TFrameLock lock(image_, index);
    EXPECT_FALSE(lock.Locked()) << index;
    EXPECT_EQ(image_.FrameWidth(), 0u);
    EXPECT_EQ(image_.FrameHeight(), 0u);
    EXPECT_EQ(image_.FrameBitsPerPixel(), 0u);
    EXPECT_THROW(image_.CreateFrameBitmap(), EImageError);
  }
}

TEST_F(ImagingTest, FrameLockUnlocksWhenAnErrorLeavesTheScope) {
  image_.OpenMultiFrameImage(Write("one.gif", SingleFrame(5, 5, 2, 1)));
  try {
    TFrameLock lock(image_, 0);
    ASSERT_TRUE(lock.Locked());
    throw std::runtime_error("later step failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(image_.CurrentPage(), nullptr);
  // The lock is free again for another thread.
  std::thread other([&] { EXPECT_EQ(image_.FrameCount(), 1); });
  other.join();
}

TEST_F(ImagingTest, TypeComesFromContentNotName) {
  const GifImage gif = SingleFrame(9, 7, 16, 7);
  for (const char* name : {"picture.png", "picture.dat", "PICTURE.GIF", "no-extension"}) {
    image_.OpenMultiFrameImage(Write(name, gif));
    EXPECT_EQ(image_.FrameCount(), 1) << name;
    ExpectFrameMatches(gif, 0);
  }
  image_.OpenMultiFrameImage(WriteBytes("text.gif", {'h', 'e', 'l', 'l', 'o', '\n'}));
  EXPECT_EQ(image_.CurrentImage(), nullptr);
  image_.OpenMultiFrameImage(WriteBytes("empty.gif", {}));
  EXPECT_EQ(image_.CurrentImage(), nullptr);
  image_.OpenMultiFrameImage(folder_.string());  // a folder is not a file
  EXPECT_EQ(image_.CurrentImage(), nullptr);
}

// Palette sizes and the bits per pixel FreeImage keeps them in; widths that do not
// fill the last byte of a row, interlaced or not, global or local tables.
struct PaletteCase {
  int colors;
  unsigned bpp;
  int width;
  int height;
  bool interlaced;
  bool local;
};

class PaletteDepthTest : public ImagingTest, public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(PaletteDepthTest, PixelsEqualTheEncodedColours) {
  const PaletteCase c = GetParam();
  GifImage gif = SingleFrame(c.width, c.height, c.colors, static_cast<unsigned>(c.colors + c.width));
  gif.Frames[0].Interlaced = c.interlaced;
  if (c.local) {
    gif.Frames[0].LocalPalette = gif.GlobalPalette;
    gif.GlobalPalette = DistinctPalette(256, 99);  // must not be used
  }
  image_.OpenMultiFrameImage(Write("depth.gif", gif));
  ASSERT_EQ(image_.FrameCount(), 1);
  {
    TFrameLock lock(image_, 0);
    EXPECT_EQ(image_.FrameBitsPerPixel(), c.bpp);
  }
  ExpectFrameMatches(gif, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, PaletteDepthTest,
                         ::testing::Values(PaletteCase{2, 1, 13, 11, false, false},
                                           PaletteCase{2, 1, 64, 9, true, true},
                                           PaletteCase{16, 4, 15, 10, false, true},
                                           PaletteCase{16, 4, 8, 33, true, false},
                                           PaletteCase{256, 8, 37, 23, false, false},
                                           PaletteCase{256, 8, 3, 70, true, true},
                                           // Large enough for the LZW table to fill and clear.
                                           PaletteCase{256, 8, 320, 240, false, true}),
                         [](const ::testing::TestParamInfo<PaletteCase>& info) {
                           const PaletteCase& c = info.param;
                           return std::to_string(c.colors) + "colours_" + std::to_string(c.width) + "x" +
                                  std::to_string(c.height) + (c.interlaced ? "_interlaced" : "") +
                                  (c.local ? "_local" : "_global");
                         });

// Interlaced frames of every height from 1 row up to past the first full group of
// eight: the rows of each interlace pass land where they belong, also for the heights
// (2 to 4 rows) where some passes hold no rows at all. One frame uses the global
// table with 4-bit pixels, one a local table with 8-bit pixels.
class InterlacedHeightTest : public ImagingTest, public ::testing::WithParamInterface<int> {};

TEST_P(InterlacedHeightTest, EveryRowInItsPlace) {
  const int height = GetParam();
  GifImage gif = SingleFrame(6, height, 16, 3);
  gif.Frames[0].Interlaced = true;
  GifFrame local = Frame(5, height, 256, 4);
  local.LocalPalette = DistinctPalette(256, 4);
  local.Interlaced = true;
  gif.Frames.push_back(local);
  image_.OpenMultiFrameImage(Write("interlaced.gif", gif));
  ASSERT_EQ(image_.FrameCount(), 2);
  ExpectFrameMatches(gif, 0);
  ExpectFrameMatches(gif, 1);
}

INSTANTIATE_TEST_SUITE_P(Heights, InterlacedHeightTest, ::testing::Range(1, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "rows";
                         });

// Two threads, each with an image of its own over the one library (as a job and
// the window's preview), run whole open / lock-use-unlock sequences on different
// files at the same time; each must always see its own file's frames.
TEST_F(ImagingTest, ImagesOnTwoThreadsDoNotDisturbEachOther) {
  const GifImage a = SingleFrame(31, 17, 16, 1);
  const GifImage b = Animation();
  const std::string path_a = Write("a.gif", a);
  const std::string path_b = Write("b.gif", b);
  std::atomic<int> failures{0};
  auto worker = [&](const std::string& path, const GifImage& gif) {
    TMultiFrameImage image(library_);
    for (int round = 0; round < 40; ++round) {
      image.OpenMultiFrameImage(path);
      if (image.FrameCount() != static_cast<int>(gif.Frames.size())) ++failures;
      for (int i = 0; i < image.FrameCount(); ++i) {
        TFrameLock lock(image, i);
        const auto bitmap = image.CreateFrameBitmap();
        const auto& frame = gif.Frames[static_cast<std::size_t>(i)];
        const auto want = test_support::FrameColors(gif, static_cast<std::size_t>(i));
        const auto got = bitmap->PixelColor(frame.Width - 1, frame.Height - 1);
        const auto& last = want.back();
        if (bitmap->Width() != frame.Width || got.Red != last.Red || got.Green != last.Green ||
            got.Blue != last.Blue) {
          ++failures;
        }
      }
    }
  };
  std::thread first(worker, path_a, std::cref(a));
  std::thread second(worker, path_b, std::cref(b));
  first.join();
  second.join();
  EXPECT_EQ(failures.load(), 0);
}

// FreeImage decodes a frame with the bits a pixel its table needs and cuts every
// index to them, the transparent one with it; decoded whole, every index and the
// transparency stay, and entries past the table are black.
TEST_F(ImagingTest, WholeIndicesKeepTheTransparentIndexPastTheTable) {
  const std::string path = Write("beyond.gif", test_support::TransparentIndexBeyondTable());
  struct TExpected {
    TGifIndices Indices;
    unsigned Bits;
    int Transparent;
    std::vector<unsigned> RowIndices;  // the first row's
  };
  for (const TExpected& expected :
       {TExpected{TGifIndices::TableDepth, 4, -1, {8, 8, 8, 8, 2, 2, 2, 77 % 16}},
        TExpected{TGifIndices::Whole, 8, 200, {200, 200, 200, 200, 2, 2, 2, 77}}}) {
    image_.OpenMultiFrameImage(path, TDamagedGif::NoFrames, expected.Indices);
    {
      // The first frame's 2-bit codes fit the 4 bits a pixel it gets: no change.
      const TFrameLock lock(image_, 0);
      EXPECT_EQ(image_.FrameBitsPerPixel(), 4u);
    }
    const TFrameLock lock(image_, 1);
    ASSERT_TRUE(lock.Locked());
    EXPECT_EQ(image_.FrameBitsPerPixel(), expected.Bits);
    EXPECT_EQ(FreeImage_GetTransparentIndex(image_.CurrentPage()), expected.Transparent);
    for (unsigned x = 0; x < 8; ++x) {
      BYTE index = 0;
      ASSERT_TRUE(FreeImage_GetPixelIndex(image_.CurrentPage(), x, 7, &index));
      EXPECT_EQ(index, expected.RowIndices[x]) << "pixel " << x;
    }
    // Indices past the table show black either way; blue is blue.
    const auto bitmap = image_.CreateFrameBitmap();
    EXPECT_EQ(bitmap->PixelColor(0, 0), (pdf::TPaletteEntry{0, 0, 0}));
    EXPECT_EQ(bitmap->PixelColor(4, 0), (pdf::TPaletteEntry{30, 40, 210}));
    EXPECT_EQ(bitmap->PixelColor(7, 0), (pdf::TPaletteEntry{0, 0, 0}));
  }
}

// A table of 2 colours comes with codes of 2 bits: decoded whole, such a frame gets
// 8 bits a pixel and keeps indices 2 and 3, which show black.
TEST_F(ImagingTest, WholeIndicesOfATwoColourTable) {
  GifImage image;
  image.ScreenWidth = 4;
  image.ScreenHeight = 1;
  image.GlobalPalette = {{10, 20, 30}, {40, 50, 60}};
  GifFrame frame;
  frame.Width = 4;
  frame.Height = 1;
  frame.Indices = {0, 1, 2, 3};
  image.Frames = {frame};
  image_.OpenMultiFrameImage(Write("two.gif", image), TDamagedGif::NoFrames, TGifIndices::Whole);
  const TFrameLock lock(image_, 0);
  ASSERT_TRUE(lock.Locked());
  EXPECT_EQ(image_.FrameBitsPerPixel(), 8u);
  const auto bitmap = image_.CreateFrameBitmap();
  const std::vector<pdf::TPaletteEntry> expected = {{10, 20, 30}, {40, 50, 60}, {0, 0, 0}, {0, 0, 0}};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(bitmap->PixelColor(x, 0), expected[static_cast<std::size_t>(x)]) << x;
}

}  // namespace
}  // namespace tarnwell::imaging
