#include "jobs/frame_page.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pdf/bitmap.h"
#include "pdf/document.h"
#include "pdf/errors.h"

namespace tarnwell::jobs {

void AddFramePage(pdf::TPdfDocument& document, std::uint64_t pictureBytes, const TFramePictureMaker& makePicture,
                  bool indexed, bool& pageAdded) {
  AddFramePage(document, pictureBytes, makePicture, indexed, TPagePresentation{}, pageAdded);
}

void AddFramePage(pdf::TPdfDocument& document, std::uint64_t pictureBytes, const TFramePictureMaker& makePicture,
                  bool indexed, const TPagePresentation& presentation, bool& pageAdded) {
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
    if (presentation.DisplaySeconds) page->SetDisplayDuration(*presentation.DisplaySeconds);
    if (presentation.Transition) page->SetTransition("R");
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

namespace {

bool Hidden(const pdf::TBitmap* mask, int x, int y) { return mask != nullptr && mask->PixelIndex(x, y) != 0; }

// The colours of one row as red, green and blue bytes, for any format.
void RowColors(const pdf::TBitmap& picture, int y, std::vector<std::uint8_t>& out) {
  const int width = picture.Width();
  out.resize(3 * static_cast<std::size_t>(width));
  const std::uint8_t* const row = picture.ScanLine(y);
  const pdf::TPixelFormat format = picture.PixelFormat();
  for (int x = 0; x < width; ++x) {
    std::uint8_t* const rgb = out.data() + 3 * static_cast<std::size_t>(x);
    if (format == pdf::TPixelFormat::pfDevice || format == pdf::TPixelFormat::pf32bit) {
      rgb[0] = row[4 * x + 2];
      rgb[1] = row[4 * x + 1];
      rgb[2] = row[4 * x];
    } else if (format == pdf::TPixelFormat::pf8bit) {
      const pdf::TPaletteEntry& color = picture.Palette()[row[x]];
      rgb[0] = color.Red;
      rgb[1] = color.Green;
      rgb[2] = color.Blue;
    } else {
      const pdf::TPaletteEntry color = picture.PixelColor(x, y);
      rgb[0] = color.Red;
      rgb[1] = color.Green;
      rgb[2] = color.Blue;
    }
  }
}

}  // namespace

bool SamePicture(const TFramePicture& a, const TFramePicture& b) {
  if (!a.Pixels || !b.Pixels) return !a.Pixels && !b.Pixels;
  const int width = a.Pixels->Width();
  const int height = a.Pixels->Height();
  if (width != b.Pixels->Width() || height != b.Pixels->Height()) return false;
  std::vector<std::uint8_t> rowA;
  std::vector<std::uint8_t> rowB;
  for (int y = 0; y < height; ++y) {
    RowColors(*a.Pixels, y, rowA);
    RowColors(*b.Pixels, y, rowB);
    for (int x = 0; x < width; ++x) {
      const bool hiddenA = Hidden(a.Mask.get(), x, y);
      if (hiddenA != Hidden(b.Mask.get(), x, y)) return false;
      if (!hiddenA && std::memcmp(rowA.data() + 3 * std::size_t(x), rowB.data() + 3 * std::size_t(x), 3) != 0) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace tarnwell::jobs
