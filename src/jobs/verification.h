// The check after writing: the written file read back and every pixel of every page
// compared with the frame it shows, decoded again from its GIF file.
#pragma once

#include <string>
#include <vector>

namespace tarnwell::imaging {
class TImageLibrary;
}

namespace tarnwell::jobs {

// Where one page of a written document came from.
struct TPageSource {
  std::string Path;      // the GIF file
  int FrameIndex = 0;    // 0-based, in its file
  bool HasImage = true;  // false: the page stayed blank (its image could not be made)
  // Which input the page came from (a file given twice is two inputs): the frames
  // of each input are drawn from the first again.
  int Input = 0;
};

struct TVerifyResult {
  bool Passed = false;
  int PageCount = 0;  // pages the document should have
  // "verified: 5 pages, every pixel equal", or what was found first that differs:
  // "page 3 differs at pixel (12, 7) (x, y from the top left, from 0): the file has
  // #102030 where frame 5 of walk.gif has #102031".
  std::string Text;
};

// "verified: N pages, every pixel equal" ("1 page").
std::string VerifiedText(int pageCount);

// Reads the file at `pdfPath` back with pdf::TPdfFileReader, which knows nothing of
// the objects that wrote it, and compares it with the frames `pages` lists, in page
// order: the page count, each page's size and its one image (none on a blank page),
// every pixel's colour where the page shows it, and, through the image's mask, which
// pixels let the page beneath show, against the frame's transparent pixels. Each
// GIF file is decoded again frame by frame through an image of its own over
// `library`, one frame in memory at a time. With `asShown` the frames of a GIF are
// drawn on its animation canvas as the conversion draws them, every frame up to the
// one a page shows; files without an animation screen are compared as stored.
// The frames are decoded on a second thread, a page ahead. Never throws: damage, a
// file that cannot be read, a frame that cannot be decoded again and running out
// of memory are results that say so.
TVerifyResult VerifyWrittenFile(const std::string& pdfPath, const std::vector<TPageSource>& pages,
                                const imaging::TImageLibrary& library, bool asShown);

}  // namespace tarnwell::jobs
