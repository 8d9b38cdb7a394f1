#include "jobs/frame_page.h"

#include <cstdint>
#include <string>

#include "pdf/bitmap.h"
#include "pdf/document.h"
#include "pdf/errors.h"

namespace tarnwell::jobs {

void AddFramePage(pdf::TPdfDocument& document, std::uint64_t pictureBytes, const TFramePictureMaker& makePicture,
                  bool indexed, bool& pageAdded) {
  document.WaitForImageRoom(pictureBytes);
  TFramePicture picture = makePicture();
  if (!picture.Pixels) throw pdf::EPdfInvalidValue("TPdfImage");
  const std::int32_t pageWidth = picture.Pixels->Width();
  const std::int32_t pageHeight = picture.Pixels->Height();
  pdf::TPdfPage* page = document.AddPage();
  pageAdded = true;
  try {
    page->SetPageWidth(pageWidth);
    page->SetPageHeight(pageHeight);
    const std::string name = document.ImageForBitmap(std::move(picture.Pixels), std::move(picture.Mask), indexed);
    document.Canvas()->DrawXObject(0.0f, 0.0f, static_cast<float>(pageWidth),
                                   static_cast<float>(pageHeight), name);
  } catch (...) {
    // The page stays, blank; nothing more is drawn on it.
    document.FinishPage();
    throw;
  }
  document.FinishPage();
}

}  // namespace tarnwell::jobs
