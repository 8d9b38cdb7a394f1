// External objects and images made from bitmaps.
//
// An image holds 8-bit samples: DeviceRGB, three bytes a pixel, rows from the top,
// no padding; or, for palette bitmaps (1, 4, 8 bits a pixel), one index a pixel
// with an "Indexed" colour space over the 256-entry palette. The samples sit in the
// stream's memory until they are deflated (100 bytes or more): by the document's
// deflate pool once TPdfDocument::ImageForBitmap() has made the image, or else when
// the document is written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pdf/bitmap.h"
#include "pdf/stream_object.h"

namespace tarnwell::pdf {

class TPdfDocument;

// A stream whose dictionary has "Type" "XObject".
class TPdfXObject : public TPdfStream {
 public:
  using TPdfStream::TPdfStream;
};

class TPdfImage final : public TPdfXObject {
 public:
  // Makes the image of `picture`; not yet registered. The caller keeps its bitmap.
  TPdfImage(TPdfDocument& document, const TBitmap& picture);

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

 private:
  void AppendRgbSamples(const TBitmap& bitmap);
  void AppendPaletteSamples(const TBitmap& bitmap);

  std::int32_t width_;
  std::int32_t height_;
};

// `picture` drawn at (0, 0) into a new bitmap of its size in `format`.
std::unique_ptr<TBitmap> RedrawBitmap(const TBitmap& picture, TPixelFormat format);
// "<" + "RRGGBB " for each of the 256 palette entries + ">": 1,794 characters.
std::string PaletteHex(const TBitmap& bitmap);

}  // namespace tarnwell::pdf
