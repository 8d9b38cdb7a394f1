#include "imaging/gif_frame_view.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "imaging/buffered_file.h"
#include "imaging/gif_index.h"

namespace tarnwell::imaging {
namespace {

constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kInterlaceFlag = 0x40;
constexpr std::int64_t kPackedOffset = 9;  // from the ',' to the descriptor's packed field

// Heights at which FreeImage 3.18 loses interlaced rows: the second pass (from row 4)
// is empty and FreeImage stops instead of moving on to the third.
bool LosesInterlacedRows(unsigned height) { return height >= 2 && height <= 4; }

// The display rows of an interlaced frame in the order the file stores them.
std::vector<unsigned> InterlacedRowOrder(unsigned height) {
  static constexpr unsigned kStart[] = {0, 4, 2, 1};
  static constexpr unsigned kStep[] = {8, 8, 4, 2};
  std::vector<unsigned> rows;
  rows.reserve(height);
  for (int pass = 0; pass < 4; ++pass) {
    for (unsigned y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
  }
  return rows;
}

// Moves the rows of a frame decoded in stored order to their display rows.
// FreeImage's scan line 0 is the bottom row.
void PutRowsInDisplayOrder(FIBITMAP* dib) {
  const unsigned height = FreeImage_GetHeight(dib);
  const std::size_t pitch = FreeImage_GetPitch(dib);
  std::vector<BYTE> stored(pitch * height);
  for (unsigned row = 0; row < height; ++row) {
    std::memcpy(stored.data() + row * pitch, FreeImage_GetScanLine(dib, static_cast<int>(height - 1 - row)), pitch);
  }
  const std::vector<unsigned> order = InterlacedRowOrder(height);
  for (unsigned k = 0; k < height; ++k) {
    std::memcpy(FreeImage_GetScanLine(dib, static_cast<int>(height - 1 - order[k])), stored.data() + k * pitch, pitch);
  }
}

// The entries of the colour table frame `entry` uses: its own, or the file's global
// one; 0 when it has neither.
unsigned FrameTableSize(const TGifIndex& index, const TGifFrameEntry& entry) {
  constexpr std::size_t kScreenPacked = 10;
  if (entry.Packed & 0x80) return 2u << (entry.Packed & 7);
  if (index.Screen.size() > kScreenPacked && (index.Screen[kScreenPacked] & 0x80)) {
    return 2u << (index.Screen[kScreenPacked] & 7);
  }
  return 0;
}

// The LZW code size the frame's data starts with; 0 when it cannot be read.
unsigned CodeSize(TBufferedFile& file, const TGifFrameEntry& entry) {
  std::uint8_t size = 0;
  if (file.Seek(entry.DataBegin(), SEEK_SET) != 0 || file.Read(&size, 1, 1) != 1) return 0;
  return size;
}

// The bits a pixel FreeImage gives a frame of a colour table of `entries`.
unsigned FreeImageDepth(unsigned entries) { return entries <= 2 ? 1 : entries <= 16 ? 4 : 8; }

// Palette entries past the table, which FreeImage fills with a grey ramp in an
// 8-bit frame of a smaller table, become black, as they are in a frame of the
// table's own depth.
void BlackenPastTable(FIBITMAP* dib, unsigned tableSize) {
  RGBQUAD* const palette = FreeImage_GetPalette(dib);
  if (palette == nullptr || tableSize == 0) return;
  for (unsigned i = tableSize; i < FreeImage_GetColorsUsed(dib); ++i) palette[i] = RGBQUAD{0, 0, 0, 0};
}

}  // namespace

TGifFrameView::TGifFrameView(TBufferedFile& file, const TGifIndex& index, std::size_t frame, bool clearInterlace)
    : file_(file) {
  const TGifFrameEntry& entry = index.Frames.at(frame);
  const std::int64_t start = index.FrameStart(frame);
  Add(index.Screen.data(), 0, static_cast<std::int64_t>(index.Screen.size()));
  if (entry.CommentsBefore) {
    AddBlocksWithoutComments(start, entry.Descriptor);
  } else {
    Add(nullptr, start, entry.Descriptor - start);
  }
  if (clearInterlace) {
    packed_ = static_cast<std::uint8_t>(entry.Packed & ~kInterlaceFlag);
    const std::int64_t packedAt = entry.Descriptor + kPackedOffset;
    Add(nullptr, entry.Descriptor, packedAt - entry.Descriptor);
    Add(&packed_, 0, 1);
    Add(nullptr, packedAt + 1, entry.End - packedAt - 1);
  } else {
    Add(nullptr, entry.Descriptor, entry.End - entry.Descriptor);
  }
  Add(&kTrailer, 0, 1);
}

void TGifFrameView::Add(const std::uint8_t* bytes, std::int64_t fileOffset, std::int64_t size) {
  if (size <= 0) return;
  if (!bytes && !pieces_.empty() && !pieces_.back().Bytes &&
      pieces_.back().FileOffset + pieces_.back().Size == fileOffset) {
    pieces_.back().Size += size;
  } else {
    pieces_.push_back({size_, size, bytes, fileOffset});
  }
  size_ += size;
}

void TGifFrameView::AddBlocksWithoutComments(std::int64_t begin, std::int64_t end) {
  // The index walked these blocks already, so each is a whole extension; should the
  // file have changed since, the rest is shown as it is.
  std::int64_t at = begin;
  while (at < end) {
    std::uint8_t head[2];
    if (file_.Seek(at, SEEK_SET) != 0 || file_.Read(head, 1, 2) != 2 || head[0] != 0x21 ||
        !SkipGifSubBlocks(file_) || file_.Tell() > end) {
      break;
    }
    const std::int64_t blockEnd = file_.Tell();
    if (head[1] != kGifCommentLabel) Add(nullptr, at, blockEnd - at);
    at = blockEnd;
  }
  Add(nullptr, at, end - at);
}

std::size_t TGifFrameView::Read(void* buffer, std::size_t size, std::size_t count) {
  if (size == 0 || count == 0) return 0;
  if (count > SIZE_MAX / size) return 0;
  std::size_t wanted = size * count;
  std::size_t done = 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  // The first piece that ends after the position; pieces are in order and abut.
  auto piece = std::upper_bound(pieces_.begin(), pieces_.end(), position_,
                                [](std::int64_t position, const TPiece& p) { return position < p.Begin + p.Size; });
  for (; piece != pieces_.end() && wanted > 0; ++piece) {
    const std::int64_t offset = position_ - piece->Begin;
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(piece->Size - offset, static_cast<std::int64_t>(wanted)));
    std::size_t got = n;
    if (piece->Bytes) {
      std::memcpy(out + done, piece->Bytes + offset, n);
    } else {
      got = file_.Seek(piece->FileOffset + offset, SEEK_SET) == 0 ? file_.Read(out + done, 1, n) : 0;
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

void TBitmapUnloader::operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }

TLoadedBitmap LoadGifFrame(TBufferedFile& file, const TGifIndex& index, std::size_t frame, bool wholeIndices) {
  const TGifFrameEntry& entry = index.Frames.at(frame);
  const bool mendRows = entry.Interlaced() && LosesInterlacedRows(entry.Height);
  const unsigned tableSize = FrameTableSize(index, entry);
  const unsigned codeSize = wholeIndices ? CodeSize(file, entry) : 0;
  const auto load = [&](int flags) {
    TGifFrameView view(file, index, frame, mendRows);
    return TLoadedBitmap(FreeImage_LoadFromHandle(FIF_GIF, view.IO(), view.Handle(), flags));
  };
  bool deeper = codeSize > FreeImageDepth(tableSize);
  TLoadedBitmap dib = load(deeper ? GIF_LOAD256 : GIF_DEFAULT);
  // Should FreeImage choose a depth of its own, the frame is read again if that cuts
  // indices off.
  if (dib && !deeper && codeSize > FreeImage_GetBPP(dib.get()) && FreeImage_GetBPP(dib.get()) < 8) {
    deeper = true;
    dib = load(GIF_LOAD256);
  }
  if (dib && deeper && FreeImage_GetBPP(dib.get()) == 8) BlackenPastTable(dib.get(), tableSize);
  if (dib && mendRows && FreeImage_HasPixels(dib.get())) PutRowsInDisplayOrder(dib.get());
  return dib;
}

}  // namespace tarnwell::imaging
