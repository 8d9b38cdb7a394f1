#include "imaging/gif_frame_view.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "imaging/buffered_file.h"
#include "imaging/gif_index.h"

namespace tarnwell::imaging {
namespace {

constexpr std::uint8_t kTrailer = 0x3B;
}  // namespace

TGifFrameView::TGifFrameView(TBufferedFile& file, const TGifIndex& index, std::size_t frame) : file_(file) {
  const TGifFrameEntry& entry = index.Frames.at(frame);
  Add(index.Screen.data(), 0, static_cast<std::int64_t>(index.Screen.size()));
  Add(nullptr, entry.Start, entry.End - entry.Start);
  Add(&kTrailer, 0, 1);
}

void TGifFrameView::Add(const std::uint8_t* bytes, std::int64_t fileOffset, std::int64_t size) {
  pieces_.at(pieceCount_++) = {size_, size, bytes, fileOffset};
  size_ += size;
}

std::size_t TGifFrameView::Read(void* buffer, std::size_t size, std::size_t count) {
  if (size == 0 || count == 0) return 0;
  if (count > SIZE_MAX / size) return 0;
  std::size_t wanted = size * count;
  std::size_t done = 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  for (std::size_t i = 0; i < pieceCount_ && wanted > 0; ++i) {
    const TPiece& piece = pieces_[i];
    if (position_ >= piece.Begin + piece.Size) continue;
    const std::int64_t offset = position_ - piece.Begin;
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(piece.Size - offset, static_cast<std::int64_t>(wanted)));
    std::size_t got = n;
    if (piece.Bytes) {
      std::memcpy(out + done, piece.Bytes + offset, n);
    } else {
      got = file_.Seek(piece.FileOffset + offset, SEEK_SET) == 0 ? file_.Read(out + done, 1, n) : 0;
    }
    position_ += static_cast<std::int64_t>(got);
    done += got;
    wanted -= got;
    if (got < n) break;  // the file shrank since it was opened
  }
  // Like fread, a partial trailing item is consumed but not counted.
  return done / size;
}

int TGifFrameView::Seek(std::int64_t offset, int origin) {
  const std::int64_t target = SeekTarget(position_, size_, offset, origin);
  if (target < 0) return -1;
  position_ = target;
  return 0;
}

FIBITMAP* LoadGifFrame(TBufferedFile& file, const TGifIndex& index, std::size_t frame) {
  TGifFrameView view(file, index, frame);
  return FreeImage_LoadFromHandle(FIF_GIF, view.IO(), view.Handle(), 0);
}

}  // namespace tarnwell::imaging
