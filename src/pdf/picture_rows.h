// Pictures read row by row: how an image is made of a picture that is not a bitmap
// of its own (a frame as its decoder holds it, the screen of an animation), its
// samples made from the rows as they are deflated, so that the picture is never
// held a second time in another form.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "pdf/indexed_pixels.h"
#include "pdf/streams.h"

namespace tarnwell::pdf {

// Reads a picture's rows from the top, each once, in order.
class TRowReader {
 public:
  virtual ~TRowReader() = default;
  // Reads the next row. With `rgb`, its pixels as red, green and blue, 3 bytes a
  // pixel; with `mask`, its transparency as a stencil mask row: one bit a pixel,
  // high bits first, a 1 for each pixel that leaves the page beneath unpainted,
  // padded to a whole byte. Each may be given only when the reader was made for
  // it (TPictureRows::NewReader), and may be null. May throw (a stop, no memory).
  virtual void ReadRow(std::uint8_t* rgb, std::uint8_t* mask) = 0;
  // The most memory the reader may come to hold while it waits to be read (what
  // waiting to be deflated costs; see TRawData::MemoryHeld).
  virtual std::uint64_t MemoryHeld() const = 0;
};

class TPictureRows {
 public:
  virtual ~TPictureRows() = default;
  virtual std::int32_t Width() const = 0;
  virtual std::int32_t Height() const = 0;
  // Whether some pixel leaves the page beneath unpainted: the image then gets an
  // explicit stencil mask.
  virtual bool HasMask() const = 0;
  // Whether a reader still reads the rows as they were when it was made after the
  // picture has changed, so that it may be read later, on another thread. A
  // picture that does not last has every reader read before the call that makes
  // its image returns.
  virtual bool Lasting() const = 0;
  // A reader of its own, at the top row, of the pixels' colours (`rgb`), their
  // transparency (`mask`) or both.
  virtual std::unique_ptr<TRowReader> NewReader(bool rgb, bool mask) = 0;
};

// The samples of one of a picture's streams, made from a reader as they are
// written: the red, green and blue of each pixel (Rgb), its mask rows (Mask), or its
// pixels as indices into the picture's colours (Indexed: rows of BitsPerSample
// bits a pixel, each padded to a whole byte; masked pixels get index 0). The rows
// are read once: writing the data a second time throws EPdfInvalidOperation.
class TRowSamples final : public TRawData {
 public:
  enum class TKind : std::uint8_t { Rgb, Mask, Indexed };

  // For Rgb and Mask.
  TRowSamples(std::unique_ptr<TRowReader> reader, std::int32_t width, std::int32_t height, TKind kind);
  // For Indexed: `colors` holds every colour of the unmasked pixels (FindRowColors);
  // with `masked` the reader reads the mask too, and the pixels it marks get index 0.
  TRowSamples(std::unique_ptr<TRowReader> reader, std::int32_t width, std::int32_t height,
              std::shared_ptr<const TColorTable> colors, bool masked);

  std::uint64_t Size() const override;
  std::uint64_t MemoryHeld() const override { return reader_ ? reader_->MemoryHeld() : 0; }
  void WriteTo(TOutputStream& target) const override;

 private:
  // The bytes one row of samples takes.
  std::size_t RowBytes() const;

  mutable std::unique_ptr<TRowReader> reader_;
  const std::int32_t width_;
  const std::int32_t height_;
  const TKind kind_;
  const std::shared_ptr<const TColorTable> colors_;
  const int bits_;
  const bool masked_;
};

// The colours of the unmasked pixels of the `width` x `height` picture `reader`
// reads, indexed in the order they first appear, rows from the top (exactly as
// IndexPixels indexes a bitmap); one black colour when every pixel is masked.
// Null when there are more than TIndexedPixels::kMaxColors. Reads every row.
std::shared_ptr<const TColorTable> FindRowColors(TRowReader& reader, std::int32_t width, std::int32_t height,
                                                 bool masked);

}  // namespace tarnwell::pdf
