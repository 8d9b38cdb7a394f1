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
// Memory: the canvas holds the screen in the display format (4 bytes a pixel) and,
// for a frame of disposal 3, what lies under the frame; each picture taken of it
// is a copy.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/multi_frame_image.h"
#include "pdf/bitmap.h"

namespace tarnwell::imaging {

// The canvas as it shows at one moment.
struct TShownFrame {
  // The screen's size in the display format (pfDevice). Transparent pixels are
  // black here; the fourth byte of each pixel is not the picture's.
  std::unique_ptr<pdf::TBitmap> Pixels;
  // pf1bit, the same size: a 1 bit for each transparent pixel. Null when no pixel
  // is transparent.
  std::unique_ptr<pdf::TBitmap> Mask;
};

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

  // The canvas now: a copy, the caller's. Nothing drawn yet gives null pixels.
  // Throws std::bad_alloc when memory runs out.
  TShownFrame Shown();
  // The most memory Shown() takes now: the screen's pixels and a mask
  // (pdf::TBitmap::PixelBytes); 0 before a frame is drawn.
  std::uint64_t ShownBytes() const;

 private:
  struct TRect {
    unsigned Left = 0;
    unsigned Top = 0;
    unsigned Right = 0;
    unsigned Bottom = 0;
  };

  void Dispose();
  void Draw(FIBITMAP* page, const TRect& rect);
  void CopyRect(const TRect& rect, bool save);

  TMultiFrameImage::TFrameSize screen_;
  std::unique_ptr<pdf::TBitmap> canvas_;
  // The disposal method and rectangle (cut to the screen) of the frame drawn last,
  // applied before the next one.
  unsigned disposal_ = 0;
  TRect drawn_;
  // For disposal 3: the rectangle's pixels before the frame, row after row.
  std::vector<std::uint8_t> saved_;
  // Known to hold no transparent pixel (only disposal makes pixels transparent).
  bool opaque_ = false;
  std::vector<std::uint8_t> row_;
};

}  // namespace tarnwell::imaging
