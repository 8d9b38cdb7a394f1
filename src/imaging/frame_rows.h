// The locked frame of an image as a picture read row by row (pdf::TPictureRows):
// its pixels made into red, green and blue row after row from the frame FreeImage
// decoded, the colours a frame bitmap of it shows (TMultiFrameImage::
// CreateFrameBitmap), without a bitmap of the frame's size beside it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "pdf/picture_rows.h"

struct FIBITMAP;

namespace tarnwell::imaging {

class TMultiFrameImage;

class TFrameRows final : public pdf::TPictureRows {
 public:
  // The frame locked in `image`, checked as CreateFrameBitmap checks it (the same
  // errors). The frame must stay locked while the rows are read, so the picture
  // does not last: its readers are read within the call that makes the image.
  // `checkpoint`, when given, is called after every megabyte or so of samples a
  // reader makes; what it throws ends the reading (a stop).
  TFrameRows(const TMultiFrameImage& image, std::function<void()> checkpoint);

  std::int32_t Width() const override { return width_; }
  std::int32_t Height() const override { return height_; }
  bool HasMask() const override { return false; }
  bool Lasting() const override { return false; }
  std::unique_ptr<pdf::TRowReader> NewReader(bool rgb, bool mask) override;

 private:
  FIBITMAP* page_;
  std::int32_t width_;
  std::int32_t height_;
  // The frame's palette in the display format (frame_pixels.h's TDevicePalette).
  std::array<std::array<std::uint8_t, 4>, 256> palette_;
  std::function<void()> checkpoint_;
};

}  // namespace tarnwell::imaging
