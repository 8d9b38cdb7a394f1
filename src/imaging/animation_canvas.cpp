/*
 * Composes the frames of a GIF animation onto one screen-sized canvas, the way a viewer shows
 * them. Each DrawFrame first applies the disposal the previous frame asked for, then paints the
 * new frame's opaque pixels at its offset. The canvas lives in a shared TScreenSamples made of RGB
 * rows plus one bit per pixel that marks it as painted; painted_ counts the set bits so Shown can
 * tell whether a page needs a mask. Frames must be drawn in order. Before the first DrawFrame,
 * Shown and Snapshot return null and the byte counts return 0.
 */
#include "imaging/animation_canvas.h"

#include <FreeImage.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "imaging/frame_pixels.h"

namespace tarnwell::imaging {
namespace {

// GIF disposal methods: 2 restores the frame's area to background, 3 restores what was there
// before the frame.
constexpr unsigned kRestoreBackground = 2;
constexpr unsigned kRestorePrevious = 3;
constexpr std::uint8_t kOpaque = 0xFF;

// An animation value FreeImage keeps for a frame ("FrameLeft", "DisposalMethod"),
// 0 when it keeps none.
unsigned AnimationValue(FIBITMAP* page, const char* key) {
  FITAG* tag = nullptr;
  // A missing tag gives 0, which reads as offset 0 or as no disposal.
  if (!FreeImage_GetMetadata(FIMD_ANIMATION, page, key, &tag) || tag == nullptr) return 0;
  const void* value = FreeImage_GetTagValue(tag);
  if (value == nullptr) return 0;
  switch (FreeImage_GetTagType(tag)) {
    // Only byte and short values are read; any other tag type counts as 0.
    case FIDT_BYTE: return *static_cast<const BYTE*>(value);
    case FIDT_SHORT: return *static_cast<const WORD*>(value);
    default: return 0;
  }
}

// Rows of bits, one a pixel, high bits first.
bool BitAt(const std::uint8_t* bits, unsigned x) { return (bits[x >> 3] & (0x80u >> (x & 7))) != 0; }

// The bits set in each byte value (std::popcount needs an instruction not every
// processor of the target has; otherwise it is a call per byte).
constexpr std::array<std::uint8_t, 256> kBitsSet = [] {
  std::array<std::uint8_t, 256> counts{};
  for (unsigned value = 0; value < 256; ++value) counts[value] = static_cast<std::uint8_t>(std::popcount(value));
  return counts;
}();

// Sets (`on`) or clears bits `from` to `to` - 1; returns how many of them changed.
unsigned SetBits(std::uint8_t* bits, unsigned from, unsigned to, bool on) {
  // Whole aligned bytes are handled at once when at least 8 bits remain, counting through kBitsSet
  // the bits that were not already in the target state. For from 3 to 20, bits 3 to 7 go one by
  // one, byte 1 (bits 8 to 15) at once, then bits 16 to 19 one by one.
  unsigned changed = 0;
  for (unsigned x = from; x < to;) {
    std::uint8_t& byte = bits[x >> 3];
    if ((x & 7) == 0 && to - x >= 8) {
      changed += kBitsSet[static_cast<std::uint8_t>(on ? ~byte : byte)];
      byte = on ? 0xFF : 0x00;
      x += 8;
      continue;
    }
    const auto bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
    if (((byte & bit) != 0) != on) {
      byte = static_cast<std::uint8_t>(on ? byte | bit : byte & ~bit);
      ++changed;
    }
    ++x;
  }
  return changed;
}

// The canvas at one moment, for the page that shows it.
class TShownPicture final : public pdf::TPictureRows {
 public:
  // Holds the samples by shared_ptr, so the picture keeps them alive after the canvas is gone.
  TShownPicture(std::shared_ptr<TScreenSamples> samples, bool masked, std::function<void()> checkpoint)
      : samples_(std::move(samples)), masked_(masked), checkpoint_(std::move(checkpoint)) {}

  std::int32_t Width() const override { return static_cast<std::int32_t>(samples_->Width()); }
  std::int32_t Height() const override { return static_cast<std::int32_t>(samples_->Height()); }
  bool HasMask() const override { return masked_; }
  bool Lasting() const override { return true; }
  std::unique_ptr<pdf::TRowReader> NewReader(bool rgb, bool mask) override {
    return samples_->NewReader(rgb, mask, checkpoint_);
  }

 private:
  const std::shared_ptr<TScreenSamples> samples_;
  const bool masked_;
  const std::function<void()> checkpoint_;
};

}  // namespace

TAnimationCanvas::TAnimationCanvas(TMultiFrameImage::TFrameSize screen) : screen_(screen) {}

void TAnimationCanvas::DrawFrame(const TMultiFrameImage& image) {
  FIBITMAP* const page = image.DecodedFrame();
  const unsigned left = AnimationValue(page, "FrameLeft");
  const unsigned top = AnimationValue(page, "FrameTop");
  const unsigned width = FreeImage_GetWidth(page);
  const unsigned height = FreeImage_GetHeight(page);
  // The first frame sizes the canvas. A zero screen dimension is taken from that frame's extent: a
  // 0x0 screen with a 20x10 frame at offset 10,5 becomes 30x15.
  if (!samples_) {
    const TMultiFrameImage::TFrameSize size{screen_.Width != 0 ? screen_.Width : left + width,
                                            screen_.Height != 0 ? screen_.Height : top + height};
    // The page is the screen: one too large is refused as a frame that large is.
    if (std::uint64_t{size.Width} * size.Height > pdf::TBitmap::kMaxPixels) image.ThrowForSize(size);
    samples_ = TScreenSamples::Make(size.Width, size.Height);
    screen_ = size;
  }
  // The previous frame's disposal must happen before this frame is saved or drawn.
  Dispose();
  // Clipped to the screen using 64-bit sums. On a 100-wide screen, a 20-wide frame at left 90
  // spans 90 to 100; a frame starting past the edge gives Left equal to Right, an empty span.
  const TRect rect{std::min(left, screen_.Width), std::min(top, screen_.Height),
                   static_cast<unsigned>(std::min<std::uint64_t>(std::uint64_t{left} + width, screen_.Width)),
                   static_cast<unsigned>(std::min<std::uint64_t>(std::uint64_t{top} + height, screen_.Height))};
  const unsigned disposal = AnimationValue(page, "DisposalMethod");
  // The area is saved before drawing, so a later restore brings back what lay under this frame.
  if (disposal == kRestorePrevious) SaveRect(rect);
  Draw(page, rect);
  // Kept for the next DrawFrame, which disposes of this frame first.
  disposal_ = disposal;
  drawn_ = rect;
}

void TAnimationCanvas::Dispose() {
  const TRect& rect = drawn_;
  // Background here means black with the painted bits cleared, so the area becomes transparent
  // again; painted_ drops by exactly the bits that changed.
  if (disposal_ == kRestoreBackground && rect.Right > rect.Left) {
    samples_->BeforeChange(rect.Top, rect.Bottom);
    for (unsigned y = rect.Top; y < rect.Bottom; ++y) {
      std::memset(samples_->RgbRow(y) + 3 * std::size_t{rect.Left}, 0, 3 * std::size_t{rect.Right - rect.Left});
      painted_ -= SetBits(samples_->PaintedRow(y), rect.Left, rect.Right, false);
    }
  } else if (disposal_ == kRestorePrevious) {
    RestoreRect(rect);
  }
  // Reset so each disposal is applied only once.
  disposal_ = 0;
}

void TAnimationCanvas::SaveRect(const TRect& rect) {
  const std::size_t width = rect.Right - rect.Left;
  // Four bytes a pixel: the three RGB bytes and a flag for the painted bit.
  saved_.resize(4 * width * (rect.Bottom - rect.Top));
  std::uint8_t* kept = saved_.data();
  for (unsigned y = rect.Top; y < rect.Bottom && width != 0; ++y) {
    const std::uint8_t* const rgb = samples_->RgbRow(y);
    const std::uint8_t* const painted = samples_->PaintedRow(y);
    for (unsigned x = rect.Left; x < rect.Right; ++x, kept += 4) {
      std::memcpy(kept, rgb + 3 * std::size_t{x}, 3);
      kept[3] = BitAt(painted, x) ? 1 : 0;
    }
  }
}

void TAnimationCanvas::RestoreRect(const TRect& rect) {
  // drawn_ and the saved area come from the same rect, so saved_ is read in the same row order
  // SaveRect wrote it.
  if (rect.Right == rect.Left) return;
  samples_->BeforeChange(rect.Top, rect.Bottom);
  const std::uint8_t* kept = saved_.data();
  for (unsigned y = rect.Top; y < rect.Bottom; ++y) {
    std::uint8_t* const rgb = samples_->RgbRow(y);
    std::uint8_t* const painted = samples_->PaintedRow(y);
    for (unsigned x = rect.Left; x < rect.Right; ++x, kept += 4) {
      std::memcpy(rgb + 3 * std::size_t{x}, kept, 3);
      // painted_ changes only when the bit actually flipped.
      if (SetBits(painted, x, x + 1, kept[3] != 0) != 0) {
        if (kept[3] != 0) {
          ++painted_;
        } else {
          --painted_;
        }
      }
    }
  }
}

void TAnimationCanvas::Draw(FIBITMAP* page, const TRect& rect) {
  // Every pixel is opaque but those of the transparent colour, whose fourth byte
  // is 0 in this palette: those leave the canvas as it is. The transparent colour
  // is an index of the frame's palette, whatever the size of its colour table.
  TDevicePalette palette = DevicePalette(page, kOpaque);
  const int transparent = FreeImage_GetTransparentIndex(page);
  // A transparent index outside the palette is ignored, which leaves the whole frame opaque.
  const bool keyed = transparent >= 0 && transparent < static_cast<int>(palette.size());
  if (keyed) palette[static_cast<std::size_t>(transparent)][3] = 0;
  const std::size_t count = rect.Right - rect.Left;
  // The palette is built before this return, but nothing is drawn for a rectangle clipped to
  // empty.
  if (count == 0 || rect.Bottom == rect.Top) return;
  // The buffer holds a full frame row; only the first count pixels, those inside the clipped
  // rectangle, are copied.
  row_.resize(4 * std::size_t{FreeImage_GetWidth(page)});
  samples_->BeforeChange(rect.Top, rect.Bottom);
  // A rectangle that is not empty starts at the frame's own top left corner.
  for (unsigned y = rect.Top; y < rect.Bottom; ++y) {
    ConvertFrameRow(page, y - rect.Top, palette, kOpaque, row_.data());
    std::uint8_t* const rgb = samples_->RgbRow(y) + 3 * std::size_t{rect.Left};
    std::uint8_t* const painted = samples_->PaintedRow(y);
    for (std::size_t x = 0; x < count; ++x) {
      const std::uint8_t* const pixel = row_.data() + 4 * x;
      if (pixel[3] == 0) continue;
      // row_ holds blue, green, red and alpha per pixel, while the canvas rows are RGB, so the
      // bytes are swapped.
      rgb[3 * x] = pixel[2];
      rgb[3 * x + 1] = pixel[1];
      rgb[3 * x + 2] = pixel[0];
    }
    // Without a transparent colour, every pixel of the span is opaque, so the whole span is marked
    // painted at once.
    if (!keyed) {
      painted_ += SetBits(painted, rect.Left, rect.Right, true);
      continue;
    }
    // Only opaque pixels are marked; transparent ones keep whatever painted state earlier frames
    // left.
    for (std::size_t x = 0; x < count; ++x) {
      if (row_[4 * x + 3] == 0) continue;
      const std::size_t at = rect.Left + x;
      std::uint8_t& byte = painted[at >> 3];
      const auto bit = static_cast<std::uint8_t>(0x80u >> (at & 7));
      if ((byte & bit) == 0) {
        byte |= bit;
        ++painted_;
      }
    }
  }
}

std::unique_ptr<pdf::TPictureRows> TAnimationCanvas::Shown(std::function<void()> checkpoint) const {
  if (!samples_) return nullptr;
  // A mask is needed only when some pixel is not painted: a 100x100 screen with 9999 painted
  // pixels is masked.
  const bool masked = painted_ < std::uint64_t{screen_.Width} * screen_.Height;
  return std::make_unique<TShownPicture>(samples_, masked, std::move(checkpoint));
}

std::uint64_t TAnimationCanvas::PageBytes() const {
  return samples_ ? samples_->Bytes(true, false) + 2 * samples_->Bytes(false, true) : 0;
}

std::uint64_t TAnimationCanvas::ScreenBytes() const { return samples_ ? samples_->Bytes(true, true) : 0; }

std::unique_ptr<TScreenSnapshot> TAnimationCanvas::Snapshot() const {
  return samples_ ? samples_->Snapshot() : nullptr;
}

}  // namespace tarnwell::imaging
