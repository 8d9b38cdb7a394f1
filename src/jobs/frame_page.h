// One frame as one page: the step the conversion takes for every frame.
#pragma once

#include <memory>

namespace tarnwell::pdf {
class TBitmap;
class TPdfDocument;
}  // namespace tarnwell::pdf

namespace tarnwell::jobs {

// Adds a page exactly the bitmap's size (one pixel, one PDF unit) to `document` and
// draws the bitmap over the whole page as an image object of its own. The document
// takes the bitmap: its samples are made from it as they are deflated, so the
// frame's pixels are never held twice. `mask` (pf1bit, the bitmap's size, may be
// null) marks the pixels through which the page stays empty; with `indexed` a
// bitmap of at most 256 colours becomes an indexed image (pdf::TPdfDocument::
// ImageForBitmap). Returns nothing; raises what the engine raises. When making or
// drawing the image fails, the page added before stays in the document (blank),
// and `pageAdded` says whether that happened.
void AddFramePage(pdf::TPdfDocument& document, std::unique_ptr<pdf::TBitmap> bitmap,
                  std::unique_ptr<pdf::TBitmap> mask, bool indexed, bool& pageAdded);

}  // namespace tarnwell::jobs
