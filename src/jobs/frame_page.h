// One frame as one page: the step the conversion takes for every frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pdf/bitmap.h"

namespace tarnwell::pdf {
class TPdfDocument;
class TPdfPage;
class TPictureRows;
}  // namespace tarnwell::pdf

namespace tarnwell::jobs {

// Frames as stored of more pixels than this are read row by row straight from the
// frame the image library decoded (imaging::TFrameRows), rather than made into a
// display-format bitmap of their own first: such a bitmap would be larger than the
// deflate pool's whole budget (pdf::TDeflatePool::kDefaultBudget, 4 bytes a pixel),
// which deflates it alone anyway.
constexpr std::uint64_t kRowByRowPixels = std::uint64_t{64} << 20;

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

// What a page carries for a presentation (a slideshow).
struct TPagePresentation {
  // The seconds a viewer in presentation mode shows the page before moving on
  // (TPdfPage::SetDisplayDuration); none: it waits for the reader.
  std::optional<double> DisplaySeconds;
  // A plain transition: the page replaces the one before (TPdfPage::SetTransition).
  bool Transition = false;
};

// Adds a page of `width` x `height` units carrying `presentation` (stored once the
// page has its size, before its image), draws over the whole page the image object
// `makeImage` registers in the document (it returns the image's name), and
// finishes the page, or with `keepOpen` returns it unfinished: the caller may then
// still change its display duration, and finishes it (TPdfDocument::FinishPage)
// before it adds another page. Returns null otherwise. Raises what `makeImage` and
// the engine raise; the page stays then, blank and finished, and `pageAdded` says
// whether it was added.
pdf::TPdfPage* AddImagePage(pdf::TPdfDocument& document, std::int32_t width, std::int32_t height,
                            const std::function<std::string()>& makeImage, const TPagePresentation& presentation,
                            bool keepOpen, bool& pageAdded);

// The same, the page carrying `presentation` (stored once the page has its size,
// before its image).
void AddFramePage(pdf::TPdfDocument& document, std::uint64_t pictureBytes, const TFramePictureMaker& makePicture,
                  bool indexed, const TPagePresentation& presentation, bool& pageAdded);

// The same for a picture read row by row (a frame as its decoder holds it, the
// animation's screen): its image is made with pdf::TPdfDocument::ImageForRows, the
// samples made from the rows as they are deflated, with a stencil mask when some
// pixel is unpainted. A picture that lasts has its samples deflated in the
// background; a caller that changes it afterwards waits for room first. Raises
// what reading the rows raises; the page added stays then, blank.
void AddRowsPage(pdf::TPdfDocument& document, pdf::TPictureRows& picture, bool indexed, bool& pageAdded);
void AddRowsPage(pdf::TPdfDocument& document, pdf::TPictureRows& picture, bool indexed,
                 const TPagePresentation& presentation, bool& pageAdded);

}  // namespace tarnwell::jobs
