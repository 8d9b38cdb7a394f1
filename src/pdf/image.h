// External objects and images made from bitmaps.
//
// An image holds 8-bit samples: DeviceRGB, three bytes a pixel, rows from the top,
// no padding; or, for palette bitmaps (1, 4, 8 bits a pixel), one index a pixel
// with an "Indexed" colour space over the 256-entry palette. An image made indexed
// over its own colours (TPdfImage::Indexed) holds 1, 2, 4 or 8 bits a pixel, rows
// padded to whole bytes. An image may name an explicit stencil mask
// (TPdfImageMask) that leaves some of its pixels unpainted. The samples are made
// from the bitmap piece by piece (TImageSamples) and are never held whole while
// they are deflated: an image keeps either its deflated samples, or the bitmap
// they are made from, or (when they will not be deflated, or are to be deflated
// only by the save) the samples themselves in one block of their size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdf/bitmap.h"
#include "pdf/indexed_pixels.h"
#include "pdf/stream_object.h"

namespace tarnwell::pdf {

class TPdfDocument;

// A stream whose dictionary has "Type" "XObject".
class TPdfXObject : public TPdfStream {
 public:
  using TPdfStream::TPdfStream;
};

// The samples of a bitmap's image, made as they are written: rows from the top,
// for palette formats one index a pixel, for every other format the red, green and
// blue of each pixel. Each row holds the bitmap's width in pixels, nothing more.
class TImageSamples final : public TRawData {
 public:
  // Owns the bitmap. Null throws EPdfInvalidValue "TPdfImage".
  explicit TImageSamples(std::unique_ptr<TBitmap> bitmap);
  // Refers to `bitmap`, which must outlive this object and not change meanwhile.
  explicit TImageSamples(const TBitmap& bitmap);

  const TBitmap& Bitmap() const { return bitmap_; }
  std::uint64_t Size() const override;
  std::uint64_t MemoryHeld() const override;
  void WriteTo(TOutputStream& target) const override;

 private:
  std::unique_ptr<TBitmap> owned_;
  const TBitmap& bitmap_;
};

class TPdfImage final : public TPdfXObject {
 public:
  // Makes the image of `picture`, not yet registered, its samples in the stream's
  // memory (allocated once, at their size). The caller keeps its bitmap.
  TPdfImage(TPdfDocument& document, const TBitmap& picture);
  // Makes the image of `picture` and keeps the bitmap in place of the samples: they
  // are made from it when the image is deflated or written (or by Compact(), when
  // they will not be deflated), and the bitmap is freed then.
  TPdfImage(TPdfDocument& document, std::unique_ptr<TBitmap> picture);
  // Makes the image of `picture` with its samples deflated at once, on the calling
  // thread, fed to the compressor as they are made, when writing would deflate
  // them; otherwise as the first constructor. The caller keeps its bitmap.
  static std::unique_ptr<TPdfImage> Deflated(TPdfDocument& document, const TBitmap& picture);
  // Makes the indexed image of `pixels`, not yet registered: "ColorSpace" is
  // [/Indexed /DeviceRGB n-1 (the n colours)], the colours a string of their bytes
  // (PaletteString), "BitsPerComponent" the pixels' BitsPerSample, and the samples
  // are their packed indices, taken over.
  static std::unique_ptr<TPdfImage> Indexed(TPdfDocument& document, TIndexedPixels pixels);
  // Makes the image of a `width` x `height` picture whose samples `samples` makes
  // (taken over), not yet registered: DeviceRGB, 8 bits a component, as the
  // bitmap constructors make it.
  static std::unique_ptr<TPdfImage> Rgb(TPdfDocument& document, std::int32_t width, std::int32_t height,
                                        std::unique_ptr<TRawData> samples);
  // The same for samples of `bits` bits a pixel (1, 2, 4 or 8), each an index into
  // `colors` (1 to 256 of them), rows padded to whole bytes: the dictionary that
  // Indexed(document, pixels) makes.
  static std::unique_ptr<TPdfImage> Indexed(TPdfDocument& document, std::int32_t width, std::int32_t height,
                                            const std::vector<TPaletteEntry>& colors, int bits,
                                            std::unique_ptr<TRawData> samples);

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

 private:
  TPdfImage(TPdfDocument& document, std::unique_ptr<TImageSamples> samples);
  // The dictionary's "Type" and "Subtype"; the rest is the caller's.
  TPdfImage(TPdfDocument& document, std::int32_t width, std::int32_t height);

  std::int32_t width_;
  std::int32_t height_;
};

// The explicit stencil mask of an image (named by the image's "Mask"): where one of
// its samples is 1, the image leaves the page beneath as it is; where it is 0, the
// image's pixel is painted. Its dictionary holds "Type" "XObject", "Subtype"
// "Image", "ImageMask" true, "Width", "Height" and "BitsPerComponent" 1; it has no
// name, as nothing draws it on its own.
class TPdfImageMask final : public TPdfXObject {
 public:
  // The mask of `mask` (pf1bit, a 1 bit for each pixel left unpainted), its samples
  // in the stream's memory. EPdfInvalidValue "TPdfImage" for another pixel format.
  TPdfImageMask(TPdfDocument& document, const TBitmap& mask);
  // The mask of a `width` x `height` picture whose mask rows `samples` makes (one
  // bit a pixel, rows padded to whole bytes), taken over.
  TPdfImageMask(TPdfDocument& document, std::int32_t width, std::int32_t height, std::unique_ptr<TRawData> samples);
};

// "<" + "RRGGBB " for each of the 256 palette entries + ">": 1,794 characters.
std::string PaletteHex(const TBitmap& bitmap);

}  // namespace tarnwell::pdf
