// One frame of a GIF file presented to FreeImage as a GIF file of its own.
//
// FreeImage's multi-page interface rescans every block of a GIF file each time a
// frame is locked, so reading all the frames of one file costs time in the square of
// its frame count. A TGifFrameView shows FreeImage instead a small single-frame GIF
// made of the file's own bytes: the header, logical screen descriptor and global
// colour table; the blocks between the previous frame and this one (the frame's
// graphic control extension, comments, application extensions); the frame's image
// block; and a trailer. FreeImage's own decoder reads that as its frame 0, with the
// same palette, transparency and pixels, in time proportional to the frame.
//
// Nothing is copied but the screen bytes (held by the TGifIndex) and one byte; the
// rest is read from the file when FreeImage asks for it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "imaging/image_stream.h"

struct FIBITMAP;

namespace tarnwell::imaging {

class TBufferedFile;
struct TGifIndex;

class TGifFrameView final : public TImageStream {
 public:
  // The view of frame `frame` (0-based) of a Complete index. With `clearInterlace`
  // the image descriptor is shown without its interlace flag, so the rows decode in
  // the order they are stored. `file` and `index` must outlive the view.
  TGifFrameView(TBufferedFile& file, const TGifIndex& index, std::size_t frame, bool clearInterlace);

  std::size_t Read(void* buffer, std::size_t size, std::size_t count) override;
  int Seek(std::int64_t offset, int origin) override;
  std::int64_t Tell() const override { return position_; }

 private:
  // A stretch of the view: bytes held in memory, or a stretch of the file.
  struct TPiece {
    std::int64_t Begin = 0;
    std::int64_t Size = 0;
    const std::uint8_t* Bytes = nullptr;
    std::int64_t FileOffset = 0;
  };
  void Add(const std::uint8_t* bytes, std::int64_t fileOffset, std::int64_t size);

  TBufferedFile& file_;
  std::array<TPiece, 5> pieces_{};
  std::size_t pieceCount_ = 0;
  std::int64_t size_ = 0;
  std::int64_t position_ = 0;
  std::uint8_t packed_ = 0;
};

// Releases a bitmap FreeImage loaded (FreeImage_Unload).
struct TBitmapUnloader {
  void operator()(FIBITMAP* bitmap) const;
};
using TLoadedBitmap = std::unique_ptr<FIBITMAP, TBitmapUnloader>;

// Frame `frame` of the GIF file decoded by FreeImage (load flags 0) through a
// TGifFrameView: the same bitmap FreeImage's multi-page interface gives, bar the
// interlace mend below. Null when FreeImage cannot decode the frame. `index` must
// be Complete. Throws std::bad_alloc when memory runs out (nothing leaks).
//
// FreeImage 3.18 moves on to the next interlace pass only once when a pass is empty,
// so in interlaced frames 2 to 4 rows high the rows after the first pass stay
// palette entry 0. Such a frame is decoded as if it were not interlaced and its rows
// are then put in display order here.
TLoadedBitmap LoadGifFrame(TBufferedFile& file, const TGifIndex& index, std::size_t frame);

}  // namespace tarnwell::imaging
