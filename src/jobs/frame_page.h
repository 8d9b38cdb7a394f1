// One frame as one page: the step the conversion takes for every frame.
#pragma once

#include <functional>
#include <memory>

namespace tarnwell::pdf {
class TBitmap;
class TPdfDocument;
}  // namespace tarnwell::pdf

namespace tarnwell::jobs {

// Makes the display-format bitmap of a frame (pfDevice); raises what the image
// source raises for a frame it cannot give.
using TFrameBitmapMaker = std::function<std::unique_ptr<pdf::TBitmap>()>;

// Adds a page exactly the frame's size (one pixel, one PDF unit) to `document`,
// draws the frame over the whole page as an image object of its own, and finishes
// the page (TPdfDocument::FinishPage): the document keeps it as the bytes the save
// will write, so the memory pages take grows with the file, not with their
// objects. The page must not be touched afterwards.
//
// The bitmap of a `width` x `height` frame is made by `makeBitmap` only once the
// document's deflate pool has room for it (TPdfDocument::WaitForImageRoom): earlier
// frames' bitmaps may still wait there to be deflated, and the new one must not add
// to a full pool, however large the frames. The document then takes the bitmap: its
// samples are made from it as they are deflated, so the frame's pixels are never
// held twice.
//
// Raises what the image source and the engine raise. A bitmap that cannot be made
// adds no page; when making or drawing the image fails, the page added before stays
// in the document (blank), and `pageAdded` says whether that happened.
void AddFramePage(pdf::TPdfDocument& document, unsigned width, unsigned height,
                  const TFrameBitmapMaker& makeBitmap, bool& pageAdded);

}  // namespace tarnwell::jobs
