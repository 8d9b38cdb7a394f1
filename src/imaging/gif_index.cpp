#include "imaging/gif_index.h"

#include <cstdio>
#include <utility>

#include "imaging/buffered_file.h"

namespace tarnwell::imaging {
namespace {

constexpr std::size_t kHeaderBytes = 13;  // signature, version, logical screen descriptor

bool ReadBytes(TBufferedFile& file, std::uint8_t* out, std::size_t n) { return file.Read(out, 1, n) == n; }

std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Reads the delay from a graphic control extension's first sub-block (block size,
// packed fields, delay, transparent index) and leaves the file after that
// sub-block, where the chain goes on. A sub-block shorter than 3 bytes holds no
// delay and is passed over. False when the file ends first.
bool ReadControl(TBufferedFile& file, std::uint16_t& delay) {
  std::uint8_t size = 0;
  if (!ReadBytes(file, &size, 1)) return false;
  if (size == 0) return file.Seek(-1, SEEK_CUR) == 0;  // the chain's end, left to SkipGifSubBlocks
  std::uint8_t fields[3];
  if (size < sizeof fields) return file.Seek(size, SEEK_CUR) == 0;
  if (!ReadBytes(file, fields, sizeof fields)) return false;
  delay = Word(fields + 1);
  return file.Seek(size - static_cast<int>(sizeof fields), SEEK_CUR) == 0;
}

}  // namespace

bool SkipGifSubBlocks(TBufferedFile& file) {
  for (;;) {
    std::uint8_t size = 0;
    if (!ReadBytes(file, &size, 1)) return false;
    if (size == 0) return true;
    if (file.Seek(size, SEEK_CUR) != 0) return false;
  }
}

TGifIndex ReadGifIndex(TBufferedFile& file) {
  TGifIndex index;
  // Each way out but the trailer leaves the file damaged in its own way.
  const auto broken = [&index](TGifDamage damage) {
    index.Damage = damage;
    return index;
  };
  std::uint8_t header[kHeaderBytes];
  if (file.Seek(0, SEEK_SET) != 0 || !ReadBytes(file, header, sizeof header)) return broken(TGifDamage::EndsInHeader);
  const std::size_t screenBytes = kHeaderBytes + static_cast<std::size_t>(GifTableBytes(header[10]));
  index.Screen.assign(header, header + kHeaderBytes);
  index.Screen.resize(screenBytes);
  if (!ReadBytes(file, index.Screen.data() + kHeaderBytes, screenBytes - kHeaderBytes)) {
    index.Screen.clear();
    return broken(TGifDamage::EndsInHeader);
  }
  bool comments = false;  // among the blocks since the last image block
  std::uint16_t delay = 0;  // of the graphic control extension among them
  for (;;) {
    const std::int64_t blockStart = file.Tell();
    std::uint8_t introducer = 0;
    if (!ReadBytes(file, &introducer, 1)) return broken(TGifDamage::NoTrailer);
    if (introducer == 0x21) {  // extension: label, then sub-blocks
      std::uint8_t label = 0;
      if (!ReadBytes(file, &label, 1)) return broken(TGifDamage::EndsInExtension);
      if (label == kGifControlLabel && !ReadControl(file, delay)) return broken(TGifDamage::EndsInExtension);
      if (!SkipGifSubBlocks(file)) return broken(TGifDamage::EndsInExtension);
      comments = comments || label == kGifCommentLabel;
    } else if (introducer == 0x2C) {  // image: descriptor, table, code size, data
      std::uint8_t descriptor[9];
      if (!ReadBytes(file, descriptor, sizeof descriptor)) return broken(TGifDamage::EndsInFrame);
      TGifFrameEntry& frame = index.Frames.emplace_back();
      frame.Width = Word(descriptor + 4);
      frame.Height = Word(descriptor + 6);
      frame.Packed = descriptor[8];
      frame.Descriptor = blockStart;
      frame.CommentsBefore = std::exchange(comments, false);
      frame.Delay = std::exchange(delay, std::uint16_t{0});
      if (file.Seek(GifTableBytes(descriptor[8]) + 1, SEEK_CUR) != 0 || !SkipGifSubBlocks(file)) {
        return broken(TGifDamage::EndsInFrame);
      }
      frame.End = file.Tell();
    } else if (introducer == 0x3B) {
      index.Complete = true;
      return index;
    } else {
      index.DamageOffset = blockStart;
      return broken(TGifDamage::UnknownBlock);
    }
  }
}

}  // namespace tarnwell::imaging
