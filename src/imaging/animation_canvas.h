// The frames of a GIF animation as a viewer shows them: each drawn at its offset
// onto the animation's logical screen, over what the frames before it left there.
//
// The canvas starts fully transparent. A frame's pixels of its transparent colour
// leave the canvas as it is; what falls outside the screen is cut off. Before the
// next frame is drawn, the frame's disposal method is applied: 2 clears the frame's
// rectangle to transparent, 3 puts back what the rectangle held before the frame;
// every other method (0 and 1, and the values no method is defined for) leaves the
// canvas as it is. Offsets, disposal and the transparent colour come from the
// file, as FreeImage reads them for each frame (its animation metadata).
//
// Memory: the canvas holds the screen as the samples of its pages (TScreenSamples:
// 3 bytes and a bit a pixel, taken from the system as they are first touched) and,
// for a frame of disposal 3, what lies under the frame. A page reads the screen
// itself while its image is deflated; only rows that later frames change before a
// page has read them are copied, for that page.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "imaging/multi_frame_image.h"
#include "imaging/screen_samples.h"
#include "pdf/picture_rows.h"

namespace tarnwell::imaging {

class TAnimationCanvas {
 public:
  // A canvas of the logical screen `screen` (TMultiFrameImage::LogicalScreen()).
  // A width or height of 0, which no viewer could show, is taken from the first
  // frame drawn: its offset plus its size.
  explicit TAnimationCanvas(TMultiFrameImage::TFrameSize screen);

  // Applies the disposal of the frame drawn before, then draws the frame locked in
  // `image`. Throws what TMultiFrameImage::DecodedFrame() throws for a frame that
  // cannot be read, and, for a screen over pdf::TBitmap::kMaxPixels, EImageError
  // "Frame 3 of PATH is too large (W x H pixels)" with the screen's size, before
  // anything is allocated; std::bad_alloc when memory runs out. A frame that fails
  // leaves the canvas as the frames before it left it.
  void DrawFrame(const TMultiFrameImage& image);

  // The canvas as it shows now, as a picture read row by row for the page that
  // shows it: each pixel's colour, black where nothing is painted, and there a 1
  // in its mask (HasMask when any pixel is unpainted). The picture lasts
  // (pdf::TPictureRows::Lasting): a reader made of it before the next frame is
  // drawn reads the canvas as it is now, also once later frames are drawn.
  // `checkpoint` (may be empty) is called by its readers after every megabyte or so
  // they read, on their threads; what it throws ends their reading. Null before a
  // frame is drawn.
  std::unique_ptr<pdf::TPictureRows> Shown(std::function<void()> checkpoint) const;
  // The most the readers of one page may come to hold: the screen's colours once
  // and its mask twice (for the image and for its mask); 0 before a frame is drawn.
  // A caller that leaves a page's readers waiting while it draws the next frame
  // makes room for this much first (pdf::TPdfDocument::WaitForImageRoom).
  std::uint64_t PageBytes() const;
  // The screen's own samples, colours and mask; 0 before a frame is drawn.
  std::uint64_t ScreenBytes() const;
  // The canvas as it shows now, to tell after later frames whether it shows the
  // same again (TScreenSnapshot: it keeps the rows later frames change, up to the
  // screen's samples). Null before a frame is drawn.
  std::unique_ptr<TScreenSnapshot> Snapshot() const;

 private:
  struct TRect {
    unsigned Left = 0;
    unsigned Top = 0;
    unsigned Right = 0;
    unsigned Bottom = 0;
  };

  void Dispose();
  void Draw(FIBITMAP* page, const TRect& rect);
  // Keeps the rectangle's pixels (for disposal 3), or puts them back.
  void SaveRect(const TRect& rect);
  void RestoreRect(const TRect& rect);

  TMultiFrameImage::TFrameSize screen_;
  std::shared_ptr<TScreenSamples> samples_;
  // Pixels painted: fewer than the screen's means the page has a mask.
  std::uint64_t painted_ = 0;
  // The disposal method and rectangle (cut to the screen) of the frame drawn last,
  // applied before the next one.
  unsigned disposal_ = 0;
  TRect drawn_;
  // For disposal 3: the rectangle's pixels before the frame, row after row, each
  // its red, green, blue and whether it was painted.
  std::vector<std::uint8_t> saved_;
  std::vector<std::uint8_t> row_;
};

}  // namespace tarnwell::imaging
