#include "imaging/gif_frame_sizes.h"

#include <cstdint>
#include <cstdio>

#include "imaging/buffered_file.h"

namespace tarnwell::imaging {
namespace {

bool ReadBytes(TBufferedFile& file, std::uint8_t* out, std::size_t n) { return file.Read(out, 1, n) == n; }

unsigned Word(const std::uint8_t* p) { return static_cast<unsigned>(p[0] | (p[1] << 8)); }

// Colour table bytes announced by a packed field (flag in bit 7, size in bits 0-2).
long TableBytes(std::uint8_t packed) { return (packed & 0x80) ? 3L << ((packed & 7) + 1) : 0; }

// Skips a chain of data sub-blocks up to and including its empty terminator.
bool SkipSubBlocks(TBufferedFile& file) {
  for (;;) {
    std::uint8_t size = 0;
    if (!ReadBytes(file, &size, 1)) return false;
    if (size == 0) return true;
    if (file.Seek(size, SEEK_CUR) != 0) return false;
  }
}

}  // namespace

std::vector<TFrameSize> ReadGifFrameSizes(TBufferedFile& file) {
  std::vector<TFrameSize> sizes;
  std::uint8_t header[13];
  if (file.Seek(0, SEEK_SET) != 0 || !ReadBytes(file, header, sizeof header)) return sizes;
  if (file.Seek(TableBytes(header[10]), SEEK_CUR) != 0) return sizes;
  for (;;) {
    std::uint8_t introducer = 0;
    if (!ReadBytes(file, &introducer, 1)) return sizes;
    if (introducer == 0x21) {  // extension: label, then sub-blocks
      std::uint8_t label = 0;
      if (!ReadBytes(file, &label, 1) || !SkipSubBlocks(file)) return sizes;
    } else if (introducer == 0x2C) {  // image: descriptor, table, code size, data
      std::uint8_t descriptor[9];
      if (!ReadBytes(file, descriptor, sizeof descriptor)) return sizes;
      sizes.push_back({Word(descriptor + 4), Word(descriptor + 6)});
      if (file.Seek(TableBytes(descriptor[8]) + 1, SEEK_CUR) != 0 || !SkipSubBlocks(file)) return sizes;
    } else {  // the trailer, or something no GIF holds
      return sizes;
    }
  }
}

}  // namespace tarnwell::imaging
