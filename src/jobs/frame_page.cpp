#include "jobs/frame_page.h"

#include <cstdint>
#include <string>

#include "pdf/bitmap.h"
#include "pdf/document.h"
#include "pdf/errors.h"
#include "pdf/picture_rows.h"

namespace tarnwell::jobs {

namespace {

// Adds a page of `width` x `height` showing the image `makeImage` makes, drawn over
// the whole page, and finishes it; a failure leaves the page blank.
template <typename MakeImage>
void AddPageShowing(pdf::TPdfDocument& document, std::int32_t width, std::int32_t height, MakeImage makeImage,
                    bool& pageAdded) {
  pdf::TPdfPage* page = document.AddPage();
  pageAdded = true;
  try {
    page->SetPageWidth(width);
    page->SetPageHeight(height);
    const std::string name = makeImage();
    document.Canvas()->DrawXObject(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), name);
  } catch (...) {
    // The page stays, blank; nothing more is drawn on it.
    document.FinishPage();
    throw;
  }
  document.FinishPage();
}

}  // namespace

void AddFramePage(pdf::TPdfDocument& document, std::uint64_t pictureBytes, const TFramePictureMaker& makePicture,
                  bool indexed, bool& pageAdded) {
  document.WaitForImageRoom(pictureBytes);
  TFramePicture picture = makePicture();
  if (!picture.Pixels) throw pdf::EPdfInvalidValue("TPdfImage");
  const std::int32_t pageWidth = picture.Pixels->Width();
  const std::int32_t pageHeight = picture.Pixels->Height();
  AddPageShowing(
      document, pageWidth, pageHeight,
      [&] { return document.ImageForBitmap(std::move(picture.Pixels), std::move(picture.Mask), indexed); }, pageAdded);
}

void AddRowsPage(pdf::TPdfDocument& document, pdf::TPictureRows& picture, bool indexed, bool& pageAdded) {
  AddPageShowing(
      document, picture.Width(), picture.Height(), [&] { return document.ImageForRows(picture, indexed); },
      pageAdded);
}

}  // namespace tarnwell::jobs
