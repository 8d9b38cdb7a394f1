/*
 * Gives the engine's tests fixed inputs and the outputs to compare them with: seeded pixel noise,
 * documents built page by page from bitmaps, whole saved files held in memory, reference deflate
 * output and raw image samples. Because the seed fixes every pixel and the dates are constants,
 * the saved bytes depend only on the inputs. The check at the end renders a saved page with
 * external readers and compares each device pixel with the bitmap pixel it must come from.
 */
#include "test_documents.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tarnwell::pdf::test {

TBitmap NoisyBitmap(int width, int height, TPixelFormat format, unsigned seed) {
  TBitmap bitmap(width, height, format);
  // The state comes only from the seed, so a seed always yields the same pixels; each pixel uses
  // one 32-bit value from three shift-and-xor steps.
  std::uint32_t state = seed * 2654435761u + 1;
  auto next = [&state]() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t r = next();
      bitmap.SetPixelColor(x, y, {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(r >> 8),
                                  static_cast<std::uint8_t>(r >> 16)});
    }
  }
  return bitmap;
}

std::unique_ptr<TPdfDocument> ConverterDocument(const std::vector<const TBitmap*>& frames, bool thumbs,
                                                std::int32_t codePage) {
  auto document = std::make_unique<TPdfDocument>(false, codePage, false);
  if (thumbs) document->Catalog()->SetPageMode(2);
  document->SetInformation("Tarnwell 1.0.0 www.example.com", "Tarnwell", "Title", "Author", "Subject",
                           "Keywords");
  document->Information()->SetCreationDate(kCreated);
  for (const TBitmap* frame : frames) {
    TPdfPage* const page = document->AddPage();
    // The page takes the bitmap's size in pixels, so the image drawn below at that same size
    // covers it exactly.
    page->SetPageWidth(frame->Width());
    page->SetPageHeight(frame->Height());
    // The converter hands each frame's bitmap over.
    const std::string name = document->ImageForBitmap(std::make_unique<TBitmap>(*frame));
    document->Canvas()->DrawXObject(0, 0, static_cast<float>(frame->Width()), static_cast<float>(frame->Height()),
                                    name);
  }
  return document;
}

std::string SaveToString(TPdfDocument& document) {
  THeapMemoryStream stream;
  document.WriteToStream(stream, kModified);
  return stream.ReadFromStart(stream.Size());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string OneCallDeflate(std::string_view data) {
  // compressBound gives the largest output deflate can produce for this input; compress2 lowers
  // size to the real length, and the resize drops the rest.
  uLongf size = compressBound(data.size());
  std::string deflated(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                data.size(), 7) != Z_OK) {
    throw std::runtime_error("compress2 failed");
  }
  deflated.resize(size);
  return deflated;
}

std::string ExpectedSamples(const TBitmap& bitmap) {
  std::string samples;
  // Rows go top to bottom and pixels left to right, one byte per pixel for palette formats and
  // three otherwise, so a 2 by 2 RGB bitmap gives 12 bytes.
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (TBitmap::IsPaletteFormat(bitmap.PixelFormat())) {
        samples += static_cast<char>(bitmap.PixelIndex(x, y));
      } else {
        const TPaletteEntry color = bitmap.PixelColor(x, y);
        samples += static_cast<char>(color.Red);
        samples += static_cast<char>(color.Green);
        samples += static_cast<char>(color.Blue);
      }
    }
  }
  return samples;
}

}  // namespace tarnwell::pdf::test

#include <gtest/gtest.h>

#include "pdf_inspect.h"

namespace tarnwell::pdf::test {

namespace {

void ExpectImageShowsBitmap(const test_support::RgbImage& image, int scale, const TBitmap& bitmap,
                            const char* reader) {
  ASSERT_EQ(image.Width, bitmap.Width() * scale) << reader;
  ASSERT_EQ(image.Height, bitmap.Height() * scale) << reader;
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) +
                              static_cast<std::size_t>(x)) * 3;
      const TPaletteEntry shown{image.Pixels[at], image.Pixels[at + 1], image.Pixels[at + 2]};
      // Device pixels map back by integer division: at scale 4, device pixel 9,5 must show bitmap
      // pixel 2,1.
      ASSERT_EQ(shown, bitmap.PixelColor(x / scale, y / scale))
          << reader << " at device pixel " << x << "," << y;
    }
  }
}

}  // namespace

void ExpectPageShowsBitmap(const std::string& pdfPath, int page, const TBitmap& bitmap, const std::string& workDir) {
  ASSERT_TRUE(test_support::ToolAvailable("pdftoppm")) << "pdftoppm is missing (scripts/deps.sh installs poppler-utils)";
  ASSERT_TRUE(test_support::ToolAvailable("mutool")) << "mutool is missing (scripts/deps.sh installs mupdf-tools)";
  // pdftoppm renders at scale 4, so each bitmap pixel covers a 4 by 4 block; mutool renders at
  // scale 1.
  ExpectImageShowsBitmap(test_support::RenderPage(pdfPath, page, workDir, 4), 4, bitmap, "pdftoppm");
  ExpectImageShowsBitmap(test_support::RenderPageMupdf(pdfPath, page, workDir), 1, bitmap, "mutool");
}

}  // namespace tarnwell::pdf::test
