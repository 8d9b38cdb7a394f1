/*
 * Adds one page filled by a single image to a TPdfDocument. AddImagePage sizes the page, applies
 * any presentation, and calls a callback that registers the image. It then draws that image across
 * the whole page. AddFramePage waits for image room and builds the bitmap first, while AddRowsPage
 * takes its size from the row source; the overloads without a presentation pass a default one.
 */
#include "jobs/frame_page.h"

#include <cstdint>
#include <string>

#include "pdf/bitmap.h"
#include "pdf/document.h"
#include "pdf/errors.h"
#include "pdf/picture_rows.h"

namespace tarnwell::jobs {


pdf::TPdfPage* AddImagePage(pdf::TPdfDocument& document, std::int32_t width, std::int32_t height,
                            const std::function<std::string()>& makeImage, const TPagePresentation& presentation,
                            bool keepOpen, bool& pageAdded) {
  pdf::TPdfPage* page = document.AddPage();
  // This is set before any step that can throw, so a caller catching the exception knows a blank
  // page now exists.
  pageAdded = true;
  try {
    page->SetPageWidth(width);
    page->SetPageHeight(height);
    if (presentation.DisplaySeconds) page->SetDisplayDuration(*presentation.DisplaySeconds);
    if (presentation.Transition) page->SetTransition("R");
    const std::string name = makeImage();
    document.Canvas()->DrawXObject(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), name);
  } catch (...) {
    // The page stays, blank; nothing more is drawn on it.
    document.FinishPage();
    throw;
  }
  // With keepOpen the page is left unfinished and returned for more drawing; otherwise it is
  // finished and null is returned. Both callers here pass false.
  if (keepOpen) return page;
  document.FinishPage();
  return nullptr;
}

void AddFramePage(pdf::TPdfDocument& document, std::uint64_t pictureBytes, const TFramePictureMaker& makePicture,
                  bool indexed, bool& pageAdded) {
  AddFramePage(document, pictureBytes, makePicture, indexed, TPagePresentation{}, pageAdded);
}

void AddFramePage(pdf::TPdfDocument& document, std::uint64_t pictureBytes, const TFramePictureMaker& makePicture,
                  bool indexed, const TPagePresentation& presentation, bool& pageAdded) {
  document.WaitForImageRoom(pictureBytes);
  TFramePicture picture = makePicture();
  // A picture without pixels is rejected before any page is added, so pageAdded is left as the
  // caller set it.
  if (!picture.Pixels) throw pdf::EPdfInvalidValue("TPdfImage");
  // The size is read here because the lambda below moves the pixels and mask into the document
  // only when AddImagePage calls it.
  const std::int32_t pageWidth = picture.Pixels->Width();
  const std::int32_t pageHeight = picture.Pixels->Height();
  AddImagePage(
      document, pageWidth, pageHeight,
      [&] { return document.ImageForBitmap(std::move(picture.Pixels), std::move(picture.Mask), indexed); },
      presentation, false, pageAdded);
}

void AddRowsPage(pdf::TPdfDocument& document, pdf::TPictureRows& picture, bool indexed, bool& pageAdded) {
  AddRowsPage(document, picture, indexed, TPagePresentation{}, pageAdded);
}

void AddRowsPage(pdf::TPdfDocument& document, pdf::TPictureRows& picture, bool indexed,
                 const TPagePresentation& presentation, bool& pageAdded) {
  AddImagePage(
      document, picture.Width(), picture.Height(), [&] { return document.ImageForRows(picture, indexed); },
      presentation, false, pageAdded);
}

}  // namespace tarnwell::jobs
