#include "jobs/frame_page.h"

#include <cstdint>
#include <string>

#include "pdf/bitmap.h"
#include "pdf/document.h"

namespace tarnwell::jobs {

void AddFramePage(pdf::TPdfDocument& document, unsigned width, unsigned height,
                  const TFrameBitmapMaker& makeBitmap, bool& pageAdded) {
  document.WaitForImageRoom(pdf::TBitmap::PixelBytes(width, height, pdf::TPixelFormat::pfDevice));
  std::unique_ptr<pdf::TBitmap> bitmap = makeBitmap();
  const std::int32_t pageWidth = bitmap->Width();
  const std::int32_t pageHeight = bitmap->Height();
  pdf::TPdfPage* page = document.AddPage();
  pageAdded = true;
  try {
    page->SetPageWidth(pageWidth);
    page->SetPageHeight(pageHeight);
    const std::string name = document.ImageForBitmap(std::move(bitmap));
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
