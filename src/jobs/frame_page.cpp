#include "jobs/frame_page.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pdf/bitmap.h"
#include "pdf/document.h"
#include "pdf/errors.h"
#include "pdf/picture_rows.h"

namespace tarnwell::jobs {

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

void AddImagePage(pdf::TPdfDocument& document, std::int32_t width, std::int32_t height,
                  const std::function<std::string()>& makeImage, const TPagePresentation& presentation,
                  bool& pageAdded) {
  pdf::TPdfPage* page = document.AddPage();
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
  document.FinishPage();
}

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
  AddImagePage(
      document, pageWidth, pageHeight,
      [&] { return document.ImageForBitmap(std::move(picture.Pixels), std::move(picture.Mask), indexed); },
      presentation, pageAdded);
}

void AddRowsPage(pdf::TPdfDocument& document, pdf::TPictureRows& picture, bool indexed, bool& pageAdded) {
  AddRowsPage(document, picture, indexed, TPagePresentation{}, pageAdded);
}

void AddRowsPage(pdf::TPdfDocument& document, pdf::TPictureRows& picture, bool indexed,
                 const TPagePresentation& presentation, bool& pageAdded) {
  AddImagePage(
      document, picture.Width(), picture.Height(), [&] { return document.ImageForRows(picture, indexed); },
      presentation, pageAdded);
}

TFramePicture PictureOfRows(pdf::TPictureRows& rows) {
  const int width = rows.Width();
  const int height = rows.Height();
  const bool masked = rows.HasMask();
  TFramePicture picture;
  picture.Pixels = std::make_unique<pdf::TBitmap>(width, height, pdf::TPixelFormat::pfDevice);
  if (masked) picture.Mask = std::make_unique<pdf::TBitmap>(width, height, pdf::TPixelFormat::pf1bit);
  const std::unique_ptr<pdf::TRowReader> reader = rows.NewReader(true, masked);
  std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    reader->ReadRow(rgb.data(), masked ? picture.Mask->ScanLine(y) : nullptr);
    std::uint8_t* const out = picture.Pixels->ScanLine(y);
    for (int x = 0; x < width; ++x) {
      out[4 * x] = rgb[3 * static_cast<std::size_t>(x) + 2];
      out[4 * x + 1] = rgb[3 * static_cast<std::size_t>(x) + 1];
      out[4 * x + 2] = rgb[3 * static_cast<std::size_t>(x)];
      out[4 * x + 3] = 0;
    }
  }
  return picture;
}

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
