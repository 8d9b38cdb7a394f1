// One frame of a GIF file presented to FreeImage as a GIF file of its own.
//
// FreeImage's multi-page interface rescans every block of a GIF file each time a
// frame is locked, so reading all the frames of one file costs time in the square of
// its frame count. A TGifFrameView shows FreeImage instead a small single-frame GIF
// made of the file's own bytes: the header, logical screen descriptor and global
// colour table; the blocks between the previous frame and this one (the frame's
// graphic control extension, application and other extensions) but its comments;
// the frame's image block; and a trailer. FreeImage's own decoder reads that as its
// frame 0, with the same palette, transparency and pixels, in time proportional to
// the frame.
//
// Comments never change a pixel, but FreeImage keeps every comment of a frame 0 as
// metadata, a few hundred bytes each even when empty: a file of a million empty
// comments would cost hundreds of megabytes. So they are left out.
//
// Nothing is copied but the screen bytes (held by the TGifIndex) and one byte; the
// rest is read from the file when FreeImage asks for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/image_stream.h"

struct FIBITMAP;

namespace tarnwell::imaging {

class TBufferedFile;
struct TGifIndex;

class TGifFrameView final : public TImageStream {
 public:
  // The view of frame `frame` (0-based) of `index`, a frame whose image block is
  // whole (End set). With `clearInterlace` the image descriptor is shown without its
  // interlace flag, so the rows decode in the order they are stored. `file` and
  // `index` must outlive the view.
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
  // Appends a stretch, joined to the last one when both are of the file and meet.
  void Add(const std::uint8_t* bytes, std::int64_t fileOffset, std::int64_t size);
  // Appends the extension blocks from `begin` to `end` of the file but comments.
  void AddBlocksWithoutComments(std::int64_t begin, std::int64_t end);

  TBufferedFile& file_;
  std::vector<TPiece> pieces_;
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
// interlace mend and the comments left out. Null when FreeImage cannot decode the
// frame. The frame's image block must be whole (End set). Throws std::bad_alloc when memory runs out (nothing leaks).
//
// FreeImage 3.18 moves on to the next interlace pass only once when a pass is empty,
// so in interlaced frames 2 to 4 rows high the rows after the first pass stay
// palette entry 0. Such a frame is decoded as if it were not interlaced and its rows
// are then put in display order here.
//
// FreeImage gives a frame the bits a pixel its colour table needs (1 for 2 colours,
// 4 for up to 16, else 8) and cuts every index of the data to them, the
// transparent index with it, although the data's code size may allow more (a
// table of 2 colours always comes with 2-bit codes). With `wholeIndices` a frame
// whose code size passes the depth it would get is decoded with 8 bits a pixel
// instead (GIF_LOAD256), its palette entries past the table black: every pixel
// keeps the index its data gives, and so the transparent index keeps its pixels.
TLoadedBitmap LoadGifFrame(TBufferedFile& file, const TGifIndex& index, std::size_t frame, bool wholeIndices = false);

}  // namespace tarnwell::imaging
