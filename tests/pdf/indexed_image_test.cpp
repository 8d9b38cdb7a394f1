// The two smaller image forms: indexed over the picture's own colours, and an image
// whose explicit stencil mask leaves some pixels unpainted. Read back by our own
// probe and by the real readers.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "pdf/errors.h"
#include "pdf_inspect.h"
#include "pdf_probe.h"
#include "temp_folder.h"
#include "test_documents.h"

namespace tarnwell::pdf {
namespace {

using test_support::ObjectValue;
using test_support::RgbImage;
using test_support::StreamData;

// `count` colours no two alike, in no particular order.
std::vector<TPaletteEntry> Colors(int count) {
  std::vector<TPaletteEntry> colors;
  for (int i = 0; i < count; ++i) {
    colors.push_back({static_cast<std::uint8_t>(i * 97), static_cast<std::uint8_t>(i / 3 * 41),
                      static_cast<std::uint8_t>(i % 3 * 80 + (i >= 256 ? 1 : 0))});
  }
  return colors;
}

// A number that looks random, made from `seed` (every bit of it mixed).
std::uint32_t Random(std::uint32_t seed) {
  seed = (seed ^ 61u) ^ (seed >> 16);
  seed *= 9u;
  seed ^= seed >> 4;
  seed *= 0x27d4eb2du;
  return seed ^ (seed >> 15);
}

// 19 x `height` pixels (rows end inside a byte at 1, 2 and 4 bits a sample) showing
// `count` colours, the first `count` pixels one of each, the others each a colour
// picked at random: content that compresses as little as `count` colours allow, so
// that an index a pixel is the smaller image. The display format's unused byte is
// full of noise that must not count as colour.
TBitmap NoisyPicture(int count, int height) {
  const std::vector<TPaletteEntry> colors = Colors(count);
  TBitmap bitmap(19, height, TPixelFormat::pfDevice);
  for (int i = 0; i < 19 * height; ++i) {
    const int color = i < count ? i : static_cast<int>(Random(static_cast<std::uint32_t>(i)) % static_cast<std::uint32_t>(count));
    bitmap.SetPixelColor(i % 19, i / 19, colors[static_cast<std::size_t>(color)]);
    bitmap.ScanLine(i / 19)[4 * (i % 19) + 3] = static_cast<std::uint8_t>(i * 31 + 7);
  }
  return bitmap;
}

RgbImage Shown(const TBitmap& bitmap, const TBitmap* mask = nullptr) {
  RgbImage image{bitmap.Width(), bitmap.Height(), {}};
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const bool hidden = mask != nullptr && mask->PixelIndex(x, y) == 1;
      const TPaletteEntry c = hidden ? TPaletteEntry{255, 255, 255} : bitmap.PixelColor(x, y);
      image.Pixels.insert(image.Pixels.end(), {c.Red, c.Green, c.Blue});
    }
  }
  return image;
}

struct TPicture {
  TBitmap Bitmap;
  const TBitmap* Mask = nullptr;
  bool Indexed = true;
};

// A document of one page per picture, drawn as the converter draws frames.
std::string Save(const std::vector<TPicture>& pictures, const test_support::TTempFolder& folder) {
  auto document = test::ConverterDocument({});
  // One moment for every document, so that two saves compare byte for byte
  // whenever the clock's second turns between them.
  document->SetDates({TDateMode::Fixed, test::kCreated});
  for (const auto& [bitmap, mask, indexed] : pictures) {
    TPdfPage* const page = document->AddPage();
    page->SetPageWidth(bitmap.Width());
    page->SetPageHeight(bitmap.Height());
    const std::string name = document->ImageForBitmap(std::make_unique<TBitmap>(bitmap),
                                                      mask ? std::make_unique<TBitmap>(*mask) : nullptr, indexed);
    document->Canvas()->DrawXObject(0, 0, static_cast<float>(bitmap.Width()), static_cast<float>(bitmap.Height()),
                                    name);
  }
  const std::string path = folder.File("pictures.pdf");
  test::WriteFile(path, test::SaveToString(*document));
  return path;
}

// A palette picture whose eight indices name four colours, each twice, the indices
// picked at random.
TBitmap PalettePicture() {
  TBitmap bitmap(19, 400, TPixelFormat::pf8bit);
  const std::vector<TPaletteEntry> colors = Colors(4);
  for (std::size_t i = 0; i < 8; ++i) bitmap.Palette()[i] = colors[i % 4];
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      bitmap.ScanLine(y)[x] = static_cast<std::uint8_t>(Random(static_cast<std::uint32_t>(y * 19 + x)) % 8);
    }
  }
  return bitmap;
}

// Pictures of 1 to 257 colours: each becomes an indexed image of its own colours in
// the fewest bits that index them, showing the same pixels, until one colour more
// than an index of 8 bits reaches keeps it RGB. A palette picture counts colours,
// not indices. (The pictures are noisy enough for the indexed image to be the
// smaller; NeverLargerThanRgb has pictures for which it is not.)
TEST(IndexedImages, HoldTheSamePixelsInTheFewestBits) {
  struct Case {
    TBitmap Bitmap;
    int Colors;
    int Bits;  // 0: stays DeviceRGB
  };
  std::vector<Case> cases;
  for (const auto& [colors, bits] : std::vector<std::pair<int, int>>{
           {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {16, 4}, {17, 8}, {256, 8}, {257, 0}}) {
    cases.push_back({NoisyPicture(colors, 400), colors, bits});
  }
  cases.push_back({PalettePicture(), 4, 2});
  std::vector<TPicture> pictures;
  for (const Case& c : cases) pictures.push_back({c.Bitmap});
  const test_support::TTempFolder folder;
  const std::string path = Save(pictures, folder);
  const std::string pdf = test_support::ReadFileBytes(path);

  const std::vector<RgbImage> images = test_support::ImageObjects(path);
  ASSERT_EQ(images.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(std::to_string(cases[i].Colors) + " colours, page " + std::to_string(i + 1));
    EXPECT_EQ(images[i], Shown(cases[i].Bitmap));
    const std::string dictionary = ObjectValue(pdf, 7 + 3 * static_cast<int>(i));
    if (cases[i].Bits == 0) {
      EXPECT_NE(dictionary.find("/ColorSpace /DeviceRGB\n"), std::string::npos) << dictionary;
      EXPECT_NE(dictionary.find("/BitsPerComponent 8\n"), std::string::npos) << dictionary;
    } else {
      EXPECT_NE(dictionary.find("/ColorSpace [/Indexed /DeviceRGB " + std::to_string(cases[i].Colors - 1) + " ("),
                std::string::npos)
          << dictionary;
      EXPECT_NE(dictionary.find("/BitsPerComponent " + std::to_string(cases[i].Bits) + "\n"), std::string::npos)
          << dictionary;
    }
  }
  EXPECT_TRUE(test_support::QpdfCheckClean(path));
  EXPECT_EQ(pdf.substr(0, 9), "%PDF-1.3\n");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("page " + std::to_string(i + 1));
    test::ExpectPageShowsBitmap(path, static_cast<int>(i) + 1, cases[i].Bitmap, folder.Path());
  }
}

// The colours are listed as they first appear, so the same pixels give the same
// bytes whatever the bitmap's format.
TEST(IndexedImages, ColoursInTheOrderTheyFirstAppear) {
  TBitmap bitmap(3, 2, TPixelFormat::pf24bit);
  const TPaletteEntry order[] = {{9, 8, 7}, {1, 2, 3}, {9, 8, 7}, {0xAB, 0xCD, 0xEF}, {1, 2, 3}, {0, 0, 0}};
  for (int i = 0; i < 6; ++i) bitmap.SetPixelColor(i % 3, i / 3, order[i]);
  const std::optional<TIndexedPixels> pixels = IndexPixels(bitmap, nullptr);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(PaletteString(pixels->Colors), std::string("(\t\b\a\x01\x02\x03\xAB\xCD\xEF\0\0\0)", 14));
  EXPECT_EQ(pixels->BitsPerSample, 2);
  // 0 1 0 / 2 1 3, two bits each, each row padded to a byte.
  EXPECT_EQ(pixels->Samples->ReadFromStart(pixels->Samples->Size()), std::string("\x10\x9C", 2));
}

// The colour table is a string of the colours' bytes, three a colour, with the
// bytes a literal string cannot hold as they are escaped.
TEST(IndexedImages, ColourTableIsAStringOfTheColoursBytes) {
  const TPaletteEntry colors[] = {{'(', ')', '\\'}, {'\r', '\n', 0}, {'a', 0xFF, ' '}};
  EXPECT_EQ(PaletteString(colors), std::string("(\\(\\)\\\\\\r\\n\0a\xFF )", 16));
  EXPECT_EQ(PaletteString({}), "()");
}

// With the palette kept, a page is never larger than its RGB image would make it:
// where the colour table outweighs what the shorter samples save (a single pixel;
// 256 colours each shown once), the page is the very RGB image the converter
// writes without the choice. Pictures of more than kPaletteTrialPixels pixels are
// indexed without trying.
TEST(IndexedImages, NeverLargerThanRgb) {
  struct TCase {
    const char* Name;
    TBitmap Bitmap;
    bool Indexed;
  };
  TBitmap allColors(16, 16, TPixelFormat::pfDevice);
  const std::vector<TPaletteEntry> colors = Colors(256);
  for (int i = 0; i < 256; ++i) allColors.SetPixelColor(i % 16, i / 16, colors[static_cast<std::size_t>(i)]);
  TBitmap onePixel(1, 1, TPixelFormat::pfDevice);
  onePixel.SetPixelColor(0, 0, {1, 2, 3});
  TBitmap onePalettePixel(1, 1, TPixelFormat::pf8bit);
  onePalettePixel.Palette()[0] = {1, 2, 3};
  TBitmap large(257, 256, TPixelFormat::pfDevice);
  for (int y = 0; y < large.Height(); ++y) {
    for (int x = 0; x < large.Width(); ++x) large.SetPixelColor(x, y, colors[static_cast<std::size_t>(x % 256)]);
  }
  const TCase cases[] = {
      {"one pixel", onePixel, false},
      {"one palette pixel", onePalettePixel, false},
      {"256 colours once each", allColors, false},
      {"16 noisy colours", NoisyPicture(16, 100), true},
      {"larger than the trial", large, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const test_support::TTempFolder folder;
    // Without the choice the converter hands over the frame's colours, not its
    // palette indices.
    TBitmap colours(c.Bitmap.Width(), c.Bitmap.Height(), TPixelFormat::pfDevice);
    colours.Draw(c.Bitmap);
    const std::string rgbPath = Save({{colours, nullptr, false}}, folder);
    const std::string rgb = test_support::ReadFileBytes(rgbPath);
    const std::string palettePath = Save({{c.Bitmap, nullptr, true}}, folder);
    const std::string palette = test_support::ReadFileBytes(palettePath);
    const std::string image = test_support::ObjectText(palette, 7);
    EXPECT_EQ(image.find("/Indexed") != std::string::npos, c.Indexed) << image;
    if (c.Indexed) {
      EXPECT_LT(image.size(), test_support::ObjectText(rgb, 7).size());
    } else {
      EXPECT_EQ(palette, rgb);
    }
    EXPECT_EQ(test_support::ImageObjects(palettePath), std::vector<RgbImage>{Shown(c.Bitmap)});
    EXPECT_TRUE(test_support::QpdfCheckClean(palettePath));
  }
}

// Pixels the mask hides are left unpainted, whatever colour the bitmap has there:
// they neither count as colours nor show. The mask is an image of its own, 1 bit a
// pixel, named by the image's /Mask; the file stays PDF 1.3.
TEST(MaskedImages, LeaveTheMaskedPixelsUnpainted) {
  const TBitmap noisy = test::NoisyBitmap(19, 14, TPixelFormat::pfDevice, 4);
  TBitmap fewColors = NoisyPicture(3, 14);
  TBitmap mask(19, 14, TPixelFormat::pf1bit);
  TBitmap everything(19, 14, TPixelFormat::pf1bit);
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 19; ++x) {
      const bool hidden = (x + 2 * y) % 5 == 0 || x > 15;
      mask.ScanLine(y)[x / 8] |= static_cast<std::uint8_t>(hidden ? 0x80 >> (x % 8) : 0);
      everything.ScanLine(y)[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      if (hidden) fewColors.SetPixelColor(x, y, {static_cast<std::uint8_t>(x), 200, static_cast<std::uint8_t>(y)});
    }
    // What lies past the last pixel of a mask row is not the picture's.
    mask.ScanLine(y)[2] |= 0x1F;
  }
  const test_support::TTempFolder folder;
  const std::string path = Save({{noisy, &mask, false}, {fewColors, &mask}, {noisy, &everything}}, folder);
  const std::string pdf = test_support::ReadFileBytes(path);

  EXPECT_EQ(pdf.substr(0, 9), "%PDF-1.3\n");
  EXPECT_TRUE(test_support::QpdfCheckClean(path));
  // Page, content, image, mask: 5 6 7 8, 9 10 11 12, 13 14 15 16.
  for (const int image : {7, 11, 15}) {
    EXPECT_NE(ObjectValue(pdf, image).find("/Name /VoxImg" + std::to_string((image - 7) / 4) + "\n/Mask " +
                                           std::to_string(image + 1) + " 0 R\n>>"),
              std::string::npos)
        << ObjectValue(pdf, image);
  }
  EXPECT_EQ(std::regex_replace(ObjectValue(pdf, 8), std::regex("/Length \\d+"), "/Length n"),
            "<<\n/Length n\n/Type /XObject\n/Subtype /Image\n/ImageMask true\n/Width 19\n/Height 14\n"
            "/BitsPerComponent 1\n>>");
  std::string rows;
  for (int y = 0; y < 14; ++y) {
    rows.append(reinterpret_cast<const char*>(mask.ScanLine(y)), 2);
    rows += static_cast<char>(mask.ScanLine(y)[2] & 0xE0);
  }
  EXPECT_EQ(StreamData(pdf, 8), rows);
  // RGB stays RGB; the three colours the mask leaves take two bits; a picture
  // hidden whole keeps one colour.
  EXPECT_NE(ObjectValue(pdf, 7).find("/ColorSpace /DeviceRGB\n"), std::string::npos);
  EXPECT_NE(ObjectValue(pdf, 11).find("/ColorSpace [/Indexed /DeviceRGB 2 ("), std::string::npos);
  EXPECT_NE(ObjectValue(pdf, 11).find("/BitsPerComponent 2\n"), std::string::npos);
  EXPECT_NE(ObjectValue(pdf, 15).find(std::string("/ColorSpace [/Indexed /DeviceRGB 0 (\0\0\0) ]", 42)),
            std::string::npos);

  const std::vector<RgbImage> images = test_support::ImageObjects(path);
  ASSERT_EQ(images.size(), 3U);
  EXPECT_EQ(images[0], Shown(noisy));
  const TBitmap* const bitmaps[] = {&noisy, &fewColors, &noisy};
  const TBitmap* const masks[] = {&mask, &mask, &everything};
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    TBitmap shown(19, 14, TPixelFormat::pfDevice);
    const RgbImage expected = Shown(*bitmaps[page - 1], masks[page - 1]);
    for (int i = 0; i < 19 * 14; ++i) {
      const std::size_t at = static_cast<std::size_t>(i) * 3;
      shown.SetPixelColor(i % 19, i / 19, {expected.Pixels[at], expected.Pixels[at + 1], expected.Pixels[at + 2]});
    }
    test::ExpectPageShowsBitmap(path, page, shown, folder.Path());
  }
}

TEST(MaskedImages, RefuseAMaskOfAnotherFormatOrSize) {
  auto document = test::ConverterDocument({});
  document->AddPage();
  const TBitmap picture(4, 3, TPixelFormat::pfDevice);
  for (const TBitmap& mask : {TBitmap(4, 3, TPixelFormat::pf8bit), TBitmap(4, 2, TPixelFormat::pf1bit)}) {
    for (const bool indexed : {false, true}) {
      EXPECT_THROW(document->ImageForBitmap(std::make_unique<TBitmap>(picture), std::make_unique<TBitmap>(mask),
                                            indexed),
                   EPdfInvalidValue);
    }
  }
  EXPECT_EQ(document->XObjectCount(), 0);
}

}  // namespace
}  // namespace tarnwell::pdf
