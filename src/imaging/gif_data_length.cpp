#include "imaging/gif_data_length.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "imaging/buffered_file.h"
#include "imaging/gif_index.h"

namespace tarnwell::imaging {
namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

// The bytes of a chain of data sub-blocks without their size bytes, a piece at a
// time.
class TSubBlockBytes {
 public:
  explicit TSubBlockBytes(TBufferedFile& file) : file_(file) {}

  // Fills `out` with the next bytes, up to `capacity`; returns how many came, 0
  // once the chain has ended (at its empty sub-block or at the end of the file).
  std::size_t Fill(std::uint8_t* out, std::size_t capacity) {
    std::size_t filled = 0;
    while (filled < capacity && !ended_) {
      if (left_ == 0) {
        std::uint8_t size = 0;
        ended_ = file_.Read(&size, 1, 1) != 1 || size == 0;
        left_ = size;
        continue;
      }
      const std::size_t wanted = std::min(left_, capacity - filled);
      const std::size_t got = file_.Read(out + filled, 1, wanted);
      filled += got;
      left_ -= got;
      ended_ = got < wanted;
    }
    return filled;
  }

 private:
  TBufferedFile& file_;
  std::size_t left_ = 0;  // bytes of the current sub-block not yet read
  bool ended_ = false;
};

}  // namespace

std::uint64_t GifFramePixelsInData(TBufferedFile& file, const TGifFrameEntry& frame, std::uint64_t limit) {
  std::uint8_t codeSize = 0;
  if (file.Seek(frame.DataBegin(), SEEK_SET) != 0 || file.Read(&codeSize, 1, 1) != 1 || codeSize > kMaxCodeBits) {
    return 0;
  }
  const int clear = 1 << codeSize;
  const int end = clear + 1;
  // The length of the string each code stands for: 1 for the single pixels below
  // `clear`, 0 for codes not (yet) in the table, as FreeImage's empty strings; a
  // table entry is one pixel longer than the code read before it. Room for every
  // code of 13 bits, the widest a code size of 12 gives.
  std::vector<std::uint32_t> length(std::size_t{2} << kMaxCodeBits, 0);
  std::fill_n(length.begin(), clear, 1);
  TSubBlockBytes data(file);
  std::array<std::uint8_t, 4096> chunk;
  std::size_t at = 0;
  std::size_t available = 0;
  std::uint32_t bits = 0;  // read but not yet used, least significant first
  int bitCount = 0;
  int width = codeSize + 1;
  int next = clear + 2;
  int previous = -1;  // none since the last clear code
  std::uint64_t pixels = 0;
  while (pixels < limit) {
    while (bitCount < width) {
      if (at == available) {
        available = data.Fill(chunk.data(), chunk.size());
        at = 0;
        if (available == 0) return pixels;
      }
      bits |= static_cast<std::uint32_t>(chunk[at++]) << bitCount;
      bitCount += 8;
    }
    const int code = static_cast<int>(bits & ((1u << width) - 1));
    bits >>= width;
    bitCount -= width;
    if (code == clear) {
      width = codeSize + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (code == end || code > next) break;
    if (previous < 0) {
      pixels += length[static_cast<std::size_t>(code)];
    } else {
      // A code equal to the next free entry stands for the previous string and its
      // own first pixel, as long as the table has room for that entry.
      const std::uint32_t longer = length[static_cast<std::size_t>(previous)] + 1;
      pixels += code == next && next < kTableSize ? longer : length[static_cast<std::size_t>(code)];
      if (next < kTableSize) length[static_cast<std::size_t>(next++)] = longer;
    }
    previous = code;
    if (next >= (1 << width) && width < kMaxCodeBits) ++width;
  }
  return pixels < limit ? pixels : limit;
}

}  // namespace tarnwell::imaging
