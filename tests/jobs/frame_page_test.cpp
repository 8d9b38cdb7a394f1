// One frame as one page, as the conversion job makes it: the memory of large frames
// stays within the deflate pool's budget, and finished pages leave memory as objects.
#include "jobs/frame_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "deflate_gate.h"
#include "pdf/bitmap.h"
#include "pdf/document.h"

namespace tarnwell::jobs {
namespace {

// A frame's bitmap is made only once the pool has room for it beside the bitmaps
// still waiting to be deflated: the bitmap in hand counts against the budget too.
TEST(FramePage, BitmapIsMadeOnlyWhenThePoolHasRoomForIt) {
  constexpr unsigned kWidth = 50;
  constexpr unsigned kHeight = 20;
  const std::uint64_t bytes = pdf::TBitmap::PixelBytes(kWidth, kHeight, pdf::TPixelFormat::pfDevice);
  const std::uint64_t budget = 2 * bytes + bytes / 2;
  test_support::TGatedDeflate gate(std::this_thread::get_id());
  pdf::TPdfDocument document(false, 1252, false);
  auto owned = std::make_unique<pdf::TDeflatePool>(1, gate.Function(), budget);
  pdf::TDeflatePool& pool = *owned;
  document.SetDeflatePool(std::move(owned));

  // The pool's bytes when each bitmap was made: the first frame's is held by the
  // gated worker, the second's waits; the third is made only after this thread
  // deflated the second.
  std::vector<std::uint64_t> heldWhenMade;
  for (int frame = 0; frame < 3; ++frame) {
    bool pageAdded = false;
    AddFramePage(document, bytes, [&] {
      heldWhenMade.push_back(pool.HeldBytes());
      return TFramePicture{std::make_unique<pdf::TBitmap>(kWidth, kHeight, pdf::TPixelFormat::pfDevice), nullptr};
    }, false, pageAdded);
    EXPECT_TRUE(pageAdded);
    if (frame == 0) gate.WaitUntilEntered();
  }
  EXPECT_EQ(heldWhenMade, (std::vector<std::uint64_t>{0, bytes, bytes}));
  for (const std::uint64_t held : heldWhenMade) EXPECT_LE(held + bytes, budget);
  gate.Release();

  pdf::THeapMemoryStream saved;
  document.WriteToStream(saved);
  EXPECT_NE(saved.ReadFromStart(saved.Size()).find("/Count 3\n"), std::string::npos);
}

// Each frame's page is finished: however many frames, the document keeps only its
// own structure as objects (catalog, information, page tree), the pages as bytes.
TEST(FramePage, PagesLeaveMemoryAsObjects) {
  pdf::TPdfDocument document(false, 1252, false);
  document.SetBackgroundCompression(false);
  for (int frame = 0; frame < 20; ++frame) {
    bool pageAdded = false;
    AddFramePage(document, pdf::TBitmap::PixelBytes(3, 2, pdf::TPixelFormat::pfDevice), [] {
      return TFramePicture{std::make_unique<pdf::TBitmap>(3, 2, pdf::TPixelFormat::pfDevice), nullptr};
    }, false, pageAdded);
    EXPECT_EQ(document.Xref().ObjectsInMemory(), 3u) << "frame " << frame;
  }
  EXPECT_EQ(document.PageCount(), 20);
  EXPECT_GT(document.Xref().StoredBytes(), 20u * 400u);
}

}  // namespace
}  // namespace tarnwell::jobs
