// How many pixels a GIF frame's compressed data holds, found without decoding it.
//
// FreeImage decodes a frame whose data ends before all its pixels without a word:
// the pixels the data does not reach keep palette entry 0, so such a frame cannot
// be told from a whole one by its bitmap. Here the frame's LZW codes are walked the
// way FreeImage's decoder reads them (codes least significant bit first across the
// data sub-blocks, the code width growing as the table fills, up to 12 bits), but
// only the length of each code's string is kept, never a pixel.
//
// Where the data breaks the rules, the count follows what FreeImage 3.18 does: a
// code beyond the next free table entry ends the data, as do an end code and the
// end of the sub-blocks, and a code size above 12 holds no pixel.
#pragma once

#include <cstdint>

namespace tarnwell::imaging {

class TBufferedFile;
struct TGifFrameEntry;

// The pixels the image data of `frame` (a whole image block of `file`) holds,
// counted up to `limit`, its declared width times height: `limit` for a whole
// frame, fewer for one whose data ends early. Leaves the file's position
// undefined.
std::uint64_t GifFramePixelsInData(TBufferedFile& file, const TGifFrameEntry& frame, std::uint64_t limit);

}  // namespace tarnwell::imaging
