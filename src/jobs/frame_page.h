// One frame as one page: the step the conversion takes for every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "pdf/bitmap.h"

namespace tarnwell::pdf {
class TPdfDocument;
class TPictureRows;
}  // namespace tarnwell::pdf

namespace tarnwell::jobs {

// What a frame's page shows.
struct TFramePicture {
  // The picture: the frame as stored (the display format, or its palette indices
  // as pf8bit), or the animation's screen as a viewer shows it.
  std::unique_ptr<pdf::TBitmap> Pixels;
  // pf1bit, the picture's size: a 1 bit for each pixel through which the page
  // beneath shows. Null when none does.
  std::unique_ptr<pdf::TBitmap> Mask;
};

// Makes a frame's picture; raises what the image source raises for a frame it
// cannot give.
using TFramePictureMaker = std::function<TFramePicture()>;

// Adds a page exactly the picture's size (one pixel, one PDF unit) to `document`,
// draws the picture over the whole page as an image object of its own (with its
// mask as the image's stencil mask; with `indexed`, a picture of at most 256
// colours as an indexed image: pdf::TPdfDocument::ImageForBitmap), and finishes
// the page (TPdfDocument::FinishPage): the document keeps it as the bytes the save
// will write, so the memory pages take grows with the file, not with their
// objects. The page must not be touched afterwards.
//
// The picture, which takes `pictureBytes` of memory (pdf::TBitmap::PixelBytes of
// its pixels and mask), is made by `makePicture` only once the document's deflate
// pool has room for it (TPdfDocument::WaitForImageRoom): earlier frames' pictures
// may still wait there to be deflated, and the new one must not add to a full pool,
// however large the frames. The document then takes the picture: its samples are
// made from it as they are deflated, so the frame's pixels are never held twice.
//
// Raises what the image source and the engine raise. A picture that cannot be made
// adds no page; when making or drawing the image fails, the page added before stays
// in the document (blank), and `pageAdded` says whether that happened.
void AddFramePage(pdf::TPdfDocument& document, std::uint64_t pictureBytes, const TFramePictureMaker& makePicture,
                  bool indexed, bool& pageAdded);

// The same for a picture read row by row (a frame as its decoder holds it, the
// animation's screen): its image is made with pdf::TPdfDocument::ImageForRows, the
// samples made from the rows as they are deflated, with a stencil mask when some
// pixel is unpainted. A picture that lasts has its samples deflated in the
// background; a caller that changes it afterwards waits for room first. Raises
// what reading the rows raises; the page added stays then, blank.
void AddRowsPage(pdf::TPdfDocument& document, pdf::TPictureRows& picture, bool indexed, bool& pageAdded);

}  // namespace tarnwell::jobs
