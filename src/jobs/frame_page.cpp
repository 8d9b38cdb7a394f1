#include "jobs/frame_page.h"

#include <cstdint>
#include <string>

#include "pdf/bitmap.h"
#include "pdf/document.h"

namespace tarnwell::jobs {

void AddFramePage(pdf::TPdfDocument& document, std::unique_ptr<pdf::TBitmap> bitmap,
                  std::unique_ptr<pdf::TBitmap> mask, bool indexed, bool& pageAdded) {
  const std::int32_t width = bitmap->Width();
  const std::int32_t height = bitmap->Height();
  pdf::TPdfPage* page = document.AddPage();
  pageAdded = true;
  page->SetPageWidth(width);
  page->SetPageHeight(height);
  const std::string name = document.ImageForBitmap(std::move(bitmap), std::move(mask), indexed);
  document.Canvas()->DrawXObject(0.0f, 0.0f, static_cast<float>(width),
                                 static_cast<float>(height), name);
}

}  // namespace tarnwell::jobs
