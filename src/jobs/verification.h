// The check after writing: the written file read back and every pixel of every page
// compared with the frame it shows, decoded again from its GIF file.
#pragma once

#include <string>
#include <vector>

#include "jobs/page_geometry.h"

namespace tarnwell::imaging {
class TImageLibrary;
}

namespace tarnwell::jobs {

// One frame a page of a written document shows, and where it came from.
struct TFrameSource {
  std::string Path;      // the GIF file
  int FrameIndex = 0;    // 0-based, in its file
  bool HasImage = true;  // false: its place stayed empty (its image could not be made)
  // Which input the frame came from (a file given twice is two inputs): the frames
  // of each input are drawn from the first again.
  int Input = 0;
  // On a laid-out page (TPageSource::Laid), the rectangle the page draws the frame
  // into, PDF units from the page's lower left corner.
  TBox Box;
};

// One page of a written document.
struct TPageSource {
  // The frames it shows, in the order it draws them: one on a page of its frame's
  // size, up to a grid's cells on a laid-out page.
  std::vector<TFrameSource> Frames;
  // False: the page is exactly its one frame's size, one pixel a unit, and the
  // frame covers it. True: a page of a layout (paper, grid), of Width x Height
  // units, each frame drawn into its Box.
  bool Laid = false;
  double Width = 0;
  double Height = 0;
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
// order: the page count, each page's size, the images its content draws (one a
// frame that has an image, in drawing order) and where it draws them (read from
// the content's matrices, to the two decimals the file holds), each image's size,
// every pixel's colour where the page shows it, and, through the image's mask, which
// pixels let the page beneath show, against the frame's transparent pixels. Each
// GIF file is decoded again frame by frame through an image of its own over
// `library`, its indices as the conversion decodes them. With `asShown` the frames
// of a GIF are drawn on its animation canvas as the conversion draws them, every
// frame up to the one a page shows; files without an animation screen are compared
// as stored. A second thread decodes the frames, each into one of two images of
// its file, so that it decodes the next frame while the calling thread draws the
// last on the canvas (or copies its indices, as stored) and compares it row by row
// with the file's rows, which the reader inflates as it goes. A frame as stored
// past kRowByRowPixels is read straight from the frame the image library decoded,
// and no other frame is decoded before it is compared. So the check holds about
// what the conversion held: the canvas, and at most two decoded frames. Never
// throws: damage, a file that cannot be read, a frame that cannot be decoded again
// and running out of memory are results that say so.
TVerifyResult VerifyWrittenFile(const std::string& pdfPath, const std::vector<TPageSource>& pages,
                                const imaging::TImageLibrary& library, bool asShown);

}  // namespace tarnwell::jobs
