// The animation canvas kept as its pages' samples (TScreenSamples): a page's
// readers read the screen as it was when they were made, however later frames
// change it before, while or after they read, on this thread or another.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "imaging/animation_canvas.h"
#include "imaging/screen_samples.h"
#include "imaging_fixture.h"

namespace tarnwell::imaging {
namespace {

using test_support::GifFrame;
using test_support::GifImage;

GifFrame Frame(int left, int top, int width, int height, unsigned seed, int disposal, int transparent = -1) {
  GifFrame frame;
  frame.Left = left;
  frame.Top = top;
  frame.Width = width;
  frame.Height = height;
  frame.Indices = test_support::PatternIndices(width, height, 16, seed);
  frame.Disposal = disposal;
  frame.TransparentIndex = transparent;
  return frame;
}

// Frames on a 150 x 90 screen taking every road of the canvas: the screen covered
// but for holes of the transparent colour, a frame cleared afterwards (disposal 2),
// one put back afterwards (disposal 3), one reaching past the edges, the screen
// covered whole and cleared afterwards, and half of it covered but for holes.
GifImage ScreenAnimation() {
  GifImage image;
  image.ScreenWidth = 150;
  image.ScreenHeight = 90;
  image.GlobalPalette = test_support::DistinctPalette(16, 4);
  image.Frames = {Frame(0, 0, 150, 90, 1, 1, 5), Frame(20, 10, 60, 50, 2, 2), Frame(50, 30, 90, 60, 3, 3, 7),
                  Frame(130, 70, 40, 40, 4, 1), Frame(0, 0, 150, 90, 5, 2), Frame(0, 0, 150, 45, 6, 0, 0)};
  return image;
}

struct TPage {
  bool Masked = false;
  std::vector<std::uint8_t> Rgb;
  std::vector<std::uint8_t> Mask;
  bool operator==(const TPage&) const = default;
};

// A page's two readers, made as an image of it makes them, read later.
struct TPageReaders {
  int Width = 0;
  int Height = 0;
  bool Masked = false;
  std::unique_ptr<pdf::TRowReader> Rgb;
  std::unique_ptr<pdf::TRowReader> Mask;
  int RowsRead = 0;

  explicit TPageReaders(pdf::TPictureRows& page)
      : Width(page.Width()), Height(page.Height()), Masked(page.HasMask()), Rgb(page.NewReader(true, false)),
        Mask(page.NewReader(false, true)) {}

  // Reads up to `rows` more rows into `into`.
  void Read(int rows, TPage& into) {
    const std::size_t rgbRow = 3 * static_cast<std::size_t>(Width);
    const std::size_t maskRow = (static_cast<std::size_t>(Width) + 7) / 8;
    into.Masked = Masked;
    into.Rgb.resize(rgbRow * static_cast<std::size_t>(Height));
    into.Mask.resize(maskRow * static_cast<std::size_t>(Height));
    for (; rows > 0 && RowsRead < Height; --rows, ++RowsRead) {
      Rgb->ReadRow(into.Rgb.data() + rgbRow * static_cast<std::size_t>(RowsRead), nullptr);
      Mask->ReadRow(nullptr, into.Mask.data() + maskRow * static_cast<std::size_t>(RowsRead));
    }
  }
};

class CanvasPages : public ImagingTest {
 protected:
  // Draws every frame of the open image on a canvas; `madePage` is given each
  // page's picture as soon as its frame is drawn, before the next frame.
  template <typename MadePage>
  void DrawAll(MadePage madePage) {
    TAnimationCanvas canvas(*image_.LogicalScreen());
    for (int index = 0; index < image_.FrameCount(); ++index) {
      const TFrameLock lock(image_, index);
      ASSERT_TRUE(lock.Locked());
      canvas.DrawFrame(image_);
      const std::unique_ptr<pdf::TPictureRows> page = canvas.Shown(nullptr);
      ASSERT_TRUE(page->Lasting());
      madePage(*page);
    }
  }

  // Each page read at once, before the next frame is drawn.
  std::vector<TPage> ReadAtOnce() {
    std::vector<TPage> pages;
    DrawAll([&pages](pdf::TPictureRows& page) {
      TPageReaders readers(page);
      readers.Read(readers.Height, pages.emplace_back());
    });
    return pages;
  }
};

TEST_F(CanvasPages, ReadTheScreenAsItWasWhenTheyWereMade) {
  image_.OpenMultiFrameImage(Write("animation.gif", ScreenAnimation()));
  ASSERT_EQ(image_.FrameCount(), 6);
  const std::vector<TPage> expected = ReadAtOnce();
  ASSERT_EQ(expected.size(), 6U);
  // Something shows through on the first page and the last; nothing on the fifth.
  EXPECT_TRUE(expected[0].Masked);
  EXPECT_FALSE(expected[4].Masked);
  EXPECT_TRUE(expected[5].Masked);

  // Every page read once the last frame is drawn.
  std::vector<std::unique_ptr<TPageReaders>> readers;
  DrawAll([&readers](pdf::TPictureRows& page) { readers.push_back(std::make_unique<TPageReaders>(page)); });
  std::vector<TPage> later(readers.size());
  for (std::size_t i = 0; i < readers.size(); ++i) readers[i]->Read(readers[i]->Height, later[i]);
  EXPECT_EQ(later, expected);

  // Each page read a third before the next frame is drawn, a third after it, and
  // the rest at the end.
  readers.clear();
  std::vector<TPage> inTurns(6);
  DrawAll([&](pdf::TPictureRows& page) {
    if (!readers.empty()) readers.back()->Read(30, inTurns[readers.size() - 1]);
    readers.push_back(std::make_unique<TPageReaders>(page));
    readers.back()->Read(30, inTurns[readers.size() - 1]);
  });
  for (std::size_t i = 0; i < readers.size(); ++i) readers[i]->Read(90, inTurns[i]);
  EXPECT_EQ(inTurns, expected);
}

// Pages read on other threads while the canvas draws on: each reads its own
// moment.
TEST_F(CanvasPages, ReadOnOtherThreadsWhileLaterFramesAreDrawn) {
  image_.OpenMultiFrameImage(Write("animation.gif", ScreenAnimation()));
  const std::vector<TPage> expected = ReadAtOnce();
  std::vector<TPage> read(expected.size());
  std::vector<std::thread> threads;
  std::size_t made = 0;
  DrawAll([&](pdf::TPictureRows& page) {
    auto readers = std::make_shared<TPageReaders>(page);
    threads.emplace_back([readers, into = &read[made]] { readers->Read(readers->Height, *into); });
    ++made;
  });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(read, expected);
}

// The screen alone: a reader is given the rows that change before it reads them
// and reads the rest as they are; rows it has read may change freely.
TEST(ScreenSamples, CopyOnlyTheRowsThatChangeBeforeTheyAreRead) {
  const std::shared_ptr<TScreenSamples> screen = TScreenSamples::Make(10, 4);
  const auto paint = [&screen](unsigned y, std::uint8_t value) {
    screen->BeforeChange(y, y + 1);
    std::fill_n(screen->RgbRow(y), screen->RgbRowBytes(), value);
    screen->PaintedRow(y)[0] = 0xFF;
  };
  for (unsigned y = 0; y < 4; ++y) paint(y, static_cast<std::uint8_t>(y + 1));
  const std::unique_ptr<pdf::TRowReader> reader = screen->NewReader(true, true, nullptr);
  EXPECT_EQ(reader->MemoryHeld(), (30U + 2U) * 4U);
  std::vector<std::uint8_t> rgb(30);
  std::vector<std::uint8_t> mask(2);
  reader->ReadRow(rgb.data(), mask.data());
  EXPECT_EQ(rgb, std::vector<std::uint8_t>(30, 1));
  // The first eight pixels painted; the mask marks the other two, its padding 0.
  EXPECT_EQ(mask, (std::vector<std::uint8_t>{0x00, 0xC0}));
  paint(0, 9);  // read already
  paint(2, 9);  // not read yet
  reader->ReadRow(rgb.data(), mask.data());
  EXPECT_EQ(rgb, std::vector<std::uint8_t>(30, 2));
  reader->ReadRow(rgb.data(), nullptr);
  EXPECT_EQ(rgb, std::vector<std::uint8_t>(30, 3));
  const std::unique_ptr<pdf::TRowReader> after = screen->NewReader(true, false, nullptr);
  after->ReadRow(rgb.data(), nullptr);
  EXPECT_EQ(rgb, std::vector<std::uint8_t>(30, 9));
  EXPECT_THROW(after->ReadRow(nullptr, mask.data()), std::logic_error);
}

// A snapshot keeps only the rows changed since it was made, and tells whether the
// screen looks as it did: unpainted pixels alike whatever colour they hold, rows
// changed back forgotten.
TEST(ScreenSamples, SnapshotKeepsChangedRowsAndTellsWhetherTheScreenLooksTheSame) {
  const std::shared_ptr<TScreenSamples> screen = TScreenSamples::Make(10, 4);
  const auto paint = [&screen](unsigned y, unsigned x, std::uint8_t value, bool painted) {
    screen->BeforeChange(y, y + 1);
    std::fill_n(screen->RgbRow(y) + 3 * x, 3, value);
    std::uint8_t& bits = screen->PaintedRow(y)[x / 8];
    bits = static_cast<std::uint8_t>(painted ? bits | (0x80 >> (x % 8)) : bits & ~(0x80 >> (x % 8)));
  };
  for (unsigned y = 0; y < 4; ++y) {
    for (unsigned x = 0; x < 8; ++x) paint(y, x, static_cast<std::uint8_t>(10 * y + x), true);
  }
  const std::unique_ptr<TScreenSnapshot> snapshot = screen->Snapshot();
  EXPECT_TRUE(snapshot->LooksTheSame());
  EXPECT_EQ(snapshot->RowsKept(), 0U);

  struct TCase {
    const char* Name;
    unsigned Y, X;
    std::uint8_t Value;
    bool Painted;
    bool Same;
  };
  const TCase cases[] = {
      {"a painted pixel's colour", 2, 3, 99, true, false},
      {"the same colour again", 2, 3, 23, true, true},
      {"an unpainted pixel's colour", 1, 9, 77, false, true},
      {"a pixel unpainted", 3, 0, 30, false, false},
      {"a pixel painted", 0, 9, 0, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    paint(c.Y, c.X, c.Value, c.Painted);
    EXPECT_EQ(snapshot->LooksTheSame(), c.Same);
    // What differs stays kept; what is back as it was (or alike) is let go.
    EXPECT_EQ(snapshot->RowsKept(), c.Same ? 0U : 1U);
    // Put back as it was.
    paint(c.Y, c.X, c.X < 8 ? static_cast<std::uint8_t>(10 * c.Y + c.X) : 0, c.X < 8);
    EXPECT_TRUE(snapshot->LooksTheSame());
  }
  EXPECT_EQ(snapshot->RowsKept(), 0U);
}

}  // namespace
}  // namespace tarnwell::imaging
