// Where a GIF file keeps its frames, found by walking its blocks once without
// decoding any pixels.
//
// Two uses. FreeImage allocates (and fills) a frame as large as its descriptor says
// before it decodes a single code, so a tiny damaged or hostile file declaring
// 65535 x 65535 would cost gigabytes: the declared sizes let such a frame be refused
// before FreeImage touches it. And each frame's place in the file lets it be read on
// its own (see TGifFrameView), in time proportional to the frame, not to the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnwell::imaging {

class TBufferedFile;

// Colour table bytes announced by a packed field (flag in bit 7, size in bits 0-2).
inline std::int64_t GifTableBytes(std::uint8_t packed) { return (packed & 0x80) ? 3L << ((packed & 7) + 1) : 0; }

// One image block. Kept small: a file of tiny frames holds one per dozen bytes.
struct TGifFrameEntry {
  // File offsets of the ',' that starts the image descriptor and of the byte after
  // the empty sub-block that ends the image data.
  std::int64_t Descriptor = 0;
  std::int64_t End = 0;
  // The size the image descriptor declares.
  std::uint16_t Width = 0;
  std::uint16_t Height = 0;
  // The descriptor's packed field (local table flag and size, interlace flag).
  std::uint8_t Packed = 0;
  // Whether comment extensions lie among the blocks that lead up to the frame.
  bool CommentsBefore = false;
  // The delay after the frame, in hundredths of a second, from the graphic control
  // extension among those blocks (the last one when there are several); 0 without.
  std::uint16_t Delay = 0;

  bool Interlaced() const { return (Packed & 0x40) != 0; }
  // File offset of the image data (its LZW code size byte), after the 10-byte
  // descriptor and the local colour table.
  std::int64_t DataBegin() const { return Descriptor + 10 + GifTableBytes(Packed); }
};

// Where a GIF file's blocks break off before its trailer.
enum class TGifDamage : std::uint8_t {
  None,             // the walk reached the trailer
  NoTrailer,        // the file ends where a block could begin
  EndsInHeader,     // the file ends inside its header or global colour table
  EndsInExtension,  // the file ends inside an extension block
  EndsInFrame,      // the file ends inside an image block
  UnknownBlock,     // a byte that begins no GIF block (at DamageOffset)
};

struct TGifIndex {
  // The header, logical screen descriptor and global colour table: the bytes before
  // the first block.
  std::vector<std::uint8_t> Screen;
  std::vector<TGifFrameEntry> Frames;
  // True when the walk ended at the trailer; false when it ran into the end of the
  // file or a block no GIF holds. Frames then lists every image descriptor read,
  // the last one possibly with its data cut short (End 0).
  bool Complete = false;
  // How the walk broke off when it is not Complete; None when it is.
  TGifDamage Damage = TGifDamage::None;
  // The file offset of the byte that begins no block (UnknownBlock).
  std::int64_t DamageOffset = 0;

  // The frames from the first on whose image blocks are whole: all of them, or all
  // but a last one cut short.
  std::size_t WholeFrames() const {
    return Frames.empty() || Frames.back().End != 0 ? Frames.size() : Frames.size() - 1;
  }

  // Where the blocks leading up to frame `frame` begin: after the previous image
  // block, or after the global colour table for the first frame. The extensions
  // from there on (graphic control, comments, applications) belong to the frame.
  std::int64_t FrameStart(std::size_t frame) const {
    return frame == 0 ? static_cast<std::int64_t>(Screen.size()) : Frames[frame - 1].End;
  }
};

// Label of a comment extension (0x21 0xFE).
inline constexpr std::uint8_t kGifCommentLabel = 0xFE;
// Label of a graphic control extension (0x21 0xF9).
inline constexpr std::uint8_t kGifControlLabel = 0xF9;

// Skips a chain of data sub-blocks from the file's position up to and including its
// empty terminator. False when the file ends first.
bool SkipGifSubBlocks(TBufferedFile& file);

// Walks the GIF file from its start. Stops quietly at the trailer, at the end of the
// file or at the first block it cannot read, so a damaged file yields the frames
// before the damage. The walk reads exactly what FreeImage's own scan of the blocks
// reads, so it ends complete exactly when that scan succeeds. Leaves the file's
// position undefined.
TGifIndex ReadGifIndex(TBufferedFile& file);

}  // namespace tarnwell::imaging
