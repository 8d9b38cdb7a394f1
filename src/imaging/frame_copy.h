// A frame as its decoder gave it, kept to tell whether a later frame shows exactly
// the same colours (frames as stored that repeat the one before them).
#pragma once

#include <FreeImage.h>

#include "imaging/frame_pixels.h"

namespace tarnwell::imaging {

class TMultiFrameImage;

class TFrameCopy {
 public:
  // A copy of the frame locked in `image`, checked as CreateFrameBitmap checks it
  // (the same errors): its pixels as the decoder holds them (the frame's own bits a
  // pixel, not a bitmap in the display format) and its palette. Throws
  // std::bad_alloc when there is no memory for it.
  explicit TFrameCopy(const TMultiFrameImage& image);
  ~TFrameCopy();
  TFrameCopy(const TFrameCopy&) = delete;
  TFrameCopy& operator=(const TFrameCopy&) = delete;

  // Whether the frame locked in `image` has the copy's size and the same colour at
  // every pixel, as their frame bitmaps show them, whatever their indices and
  // palettes. Throws what DecodedFrame throws.
  bool SameColours(const TMultiFrameImage& image) const;

 private:
  FIBITMAP* copy_;
  TDevicePalette palette_;
};

}  // namespace tarnwell::imaging
