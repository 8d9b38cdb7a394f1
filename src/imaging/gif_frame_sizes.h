// The sizes GIF frames declare, read from their image descriptors without decoding
// any pixels.
//
// FreeImage allocates (and fills) a frame as large as its descriptor says before it
// decodes a single code, so a tiny damaged or hostile file declaring 65535 x 65535
// would cost gigabytes. Reading the declared sizes first lets a frame too large to
// hold be refused before FreeImage touches it.
#pragma once

#include <vector>

namespace tarnwell::imaging {

class TBufferedFile;

struct TFrameSize {
  unsigned Width = 0;
  unsigned Height = 0;
};

// Walks the blocks of the GIF file from its start and returns each image
// descriptor's width and height, in file order. The walk stops quietly at the
// trailer, at the end of the file or at the first block it cannot read, so a damaged
// file yields the frames before the damage. Leaves the file's position undefined.
std::vector<TFrameSize> ReadGifFrameSizes(TBufferedFile& file);

}  // namespace tarnwell::imaging
