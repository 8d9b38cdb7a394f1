// Images of pictures read row by row (TPdfDocument::ImageForRows): the same file,
// byte for byte, as an image of a bitmap of the same pixels, whichever road the
// samples take to the file; and what a reading that fails leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pdf/errors.h"
#include "pdf/picture_rows.h"
#include "temp_folder.h"
#include "test_documents.h"

namespace tarnwell::pdf {
namespace {

// A bitmap and its mask (pf1bit, a 1 for each unpainted pixel) read row by row.
// `onRow` runs before each row is read (with the row's number) and may throw.
class TBitmapRows final : public TPictureRows {
 public:
  TBitmapRows(const TBitmap& picture, const TBitmap* mask, bool lasting, std::function<void(int)> onRow = {})
      : picture_(picture), mask_(mask), lasting_(lasting), onRow_(std::move(onRow)) {}

  std::int32_t Width() const override { return picture_.Width(); }
  std::int32_t Height() const override { return picture_.Height(); }
  bool HasMask() const override { return mask_ != nullptr; }
  bool Lasting() const override { return lasting_; }
  std::unique_ptr<TRowReader> NewReader(bool rgb, bool mask) override {
    return std::make_unique<TReader>(*this, rgb, mask);
  }

 private:
  class TReader final : public TRowReader {
   public:
    TReader(const TBitmapRows& rows, bool rgb, bool mask) : rows_(rows), rgb_(rgb), mask_(mask) {}
    void ReadRow(std::uint8_t* rgb, std::uint8_t* mask) override {
      if ((rgb != nullptr && !rgb_) || (mask != nullptr && !mask_)) throw std::logic_error("plane not asked for");
      if (rows_.onRow_) rows_.onRow_(row_);
      for (int x = 0; rgb != nullptr && x < rows_.picture_.Width(); ++x) {
        const TPaletteEntry color = rows_.picture_.PixelColor(x, row_);
        rgb[3 * x] = color.Red;
        rgb[3 * x + 1] = color.Green;
        rgb[3 * x + 2] = color.Blue;
      }
      // The mask bitmap's row as it is, the bits past the width included.
      if (mask != nullptr) std::memcpy(mask, rows_.mask_->ScanLine(row_), (rows_.picture_.Width() + 7) / 8);
      ++row_;
    }
    std::uint64_t MemoryHeld() const override { return 0; }

   private:
    const TBitmapRows& rows_;
    const bool rgb_;
    const bool mask_;
    int row_ = 0;
  };

  const TBitmap& picture_;
  const TBitmap* const mask_;
  const bool lasting_;
  const std::function<void(int)> onRow_;
};

// Colours cycling through `colors` of them, and, with `hidden` (0 to 100), about
// that share of the pixels masked; the mask's bits past the width are set, which
// no sample may show.
struct TPictureCase {
  const char* Name;
  int Width;
  int Height;
  int Colors;  // 0: noise of every colour
  int Hidden;
};

TBitmap Picture(const TPictureCase& c) {
  if (c.Colors == 0) return test::NoisyBitmap(c.Width, c.Height, TPixelFormat::pfDevice, 7);
  TBitmap bitmap(c.Width, c.Height, TPixelFormat::pfDevice);
  for (int y = 0; y < c.Height; ++y) {
    for (int x = 0; x < c.Width; ++x) {
      const int i = (x / 3 + y * 7) % c.Colors;
      bitmap.SetPixelColor(x, y, {static_cast<std::uint8_t>(i * 53), static_cast<std::uint8_t>(200 - i),
                                  static_cast<std::uint8_t>(i * 11 % 256)});
    }
  }
  return bitmap;
}

std::unique_ptr<TBitmap> Mask(const TPictureCase& c) {
  if (c.Hidden == 0) return nullptr;
  auto mask = std::make_unique<TBitmap>(c.Width, c.Height, TPixelFormat::pf1bit);
  for (int y = 0; y < c.Height; ++y) {
    std::uint8_t* const row = mask->ScanLine(y);
    std::memset(row, 0xFF, mask->BytesPerRow());
    for (int x = 0; x < c.Width; ++x) {
      if ((x * 37 + y * 61) % 100 >= c.Hidden) row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] & ~(0x80 >> (x & 7)));
    }
  }
  return mask;
}

enum class TRoad { LastingToThePool, LastingWithoutPool, NotLasting };

class RowImages : public ::testing::TestWithParam<std::tuple<TPictureCase, TRoad, bool>> {};

// Two documents, one page each: the picture as a bitmap handed over, and read row
// by row. Their files are the same, whether the samples go to the deflate pool,
// are deflated at once, or (under 100 bytes) are written as they are.
TEST_P(RowImages, WriteTheFileABitmapOfTheSamePixelsWrites) {
  const auto& [picture, road, indexed] = GetParam();
  const TBitmap bitmap = Picture(picture);
  const std::unique_ptr<TBitmap> mask = Mask(picture);
  const auto save = [&](const std::function<std::string(TPdfDocument&)>& makeImage) {
    TPdfDocument document(false, 1252, false);
    // Both documents made at the same moment, whenever the clock's second turns.
    document.Information()->SetCreationDate(test::kCreated);
    if (road == TRoad::LastingToThePool) {
      // One worker and a budget of a few images, so that submitting waits and helps.
      document.SetDeflatePool(std::make_unique<TDeflatePool>(1, Deflate, 100'000));
    } else if (road == TRoad::LastingWithoutPool) {
      document.SetBackgroundCompression(false);
    }
    for (int page = 0; page < 2; ++page) {
      TPdfPage* const added = document.AddPage();
      added->SetPageWidth(bitmap.Width());
      added->SetPageHeight(bitmap.Height());
      document.Canvas()->DrawXObject(0, 0, 1, 1, makeImage(document));
      document.FinishPage();
    }
    return test::SaveToString(document);
  };
  const std::string fromBitmap = save([&](TPdfDocument& document) {
    return document.ImageForBitmap(std::make_unique<TBitmap>(bitmap), mask ? std::make_unique<TBitmap>(*mask) : nullptr,
                                   indexed);
  });
  // A lasting picture's readers may be read until the save; they refer to it.
  std::vector<std::unique_ptr<TBitmapRows>> pictures;
  const std::string fromRows = save([&](TPdfDocument& document) {
    pictures.push_back(std::make_unique<TBitmapRows>(bitmap, mask.get(), road != TRoad::NotLasting));
    return document.ImageForRows(*pictures.back(), indexed);
  });
  // (Not EXPECT_EQ: a mismatch would print the files.)
  EXPECT_TRUE(fromRows == fromBitmap) << fromRows.size() << " bytes against " << fromBitmap.size();
  EXPECT_NE(fromBitmap.find(mask ? "/Mask " : "/Length"), std::string::npos);
  // A picture of few colours past the trial size is indexed without trying.
  if (indexed && picture.Colors > 0 &&
      std::uint64_t(picture.Width) * std::uint64_t(picture.Height) > TPdfDocument::kPaletteTrialPixels) {
    EXPECT_NE(fromRows.find("/Indexed"), std::string::npos);
  }
}

const TPictureCase kPictures[] = {
    {"OnePixel", 1, 1, 1, 0},
    {"FiveColoursMasked", 19, 14, 5, 30},
    {"EveryPixelMasked", 19, 14, 5, 100},
    {"NoiseMasked", 37, 29, 0, 50},
    {"RowsAcrossPieces", 300, 100, 200, 10},
    {"RowLongerThanAPiece", 30000, 2, 3, 0},
    // Past the size up to which an indexed picture is made both ways: indexed
    // without trying, on either road.
    {"PastThePaletteTrial", 260, 256, 6, 20},
};

std::string RowImageName(const ::testing::TestParamInfo<std::tuple<TPictureCase, TRoad, bool>>& info) {
  static const char* const kRoads[] = {"LastingToThePool", "LastingWithoutPool", "NotLasting"};
  return std::string(std::get<0>(info.param).Name) + "_" + kRoads[static_cast<int>(std::get<1>(info.param))] +
         (std::get<2>(info.param) ? "_Indexed" : "_Rgb");
}

INSTANTIATE_TEST_SUITE_P(Cases, RowImages,
                         ::testing::Combine(::testing::ValuesIn(kPictures),
                                            ::testing::Values(TRoad::LastingToThePool, TRoad::LastingWithoutPool,
                                                              TRoad::NotLasting),
                                            ::testing::Bool()),
                         RowImageName);

// A reading that fails (a stop, no memory) on the calling thread registers
// nothing: the document goes on as if the image had not been asked for. Read in
// the background, the failure waits for the save.
TEST(RowImagesThatFail, RegisterNothingOrFailTheSave) {
  const TBitmap bitmap = test::NoisyBitmap(40, 30, TPixelFormat::pfDevice);
  const auto stopAtRow = [](int stopRow) {
    return [stopRow](int row) {
      if (row == stopRow) throw std::runtime_error("stopped");
    };
  };
  for (const bool indexed : {false, true}) {
    TPdfDocument document(false, 1252, false);
    TBitmapRows failing(bitmap, nullptr, false, stopAtRow(20));
    EXPECT_THROW(document.ImageForRows(failing, indexed), std::runtime_error);
    EXPECT_EQ(document.XObjectCount(), 0);
    TBitmapRows whole(bitmap, nullptr, false);
    EXPECT_EQ(document.ImageForRows(whole, indexed), "VoxImg0");
  }
  TPdfDocument document(false, 1252, false);
  document.AddPage();
  TBitmapRows failing(bitmap, nullptr, true, stopAtRow(20));
  document.Canvas()->DrawXObject(0, 0, 1, 1, document.ImageForRows(failing, false));
  test_support::TTempFolder folder;
  EXPECT_THROW(document.SaveToFile(folder.File("out.pdf")), ESaveError);
}

// Rows are read once: samples that were written cannot be written again.
TEST(RowSamples, AreReadOnce) {
  const TBitmap bitmap = test::NoisyBitmap(3, 2, TPixelFormat::pfDevice);
  TBitmapRows rows(bitmap, nullptr, false);
  const TRowSamples samples(rows.NewReader(true, false), 3, 2, TRowSamples::TKind::Rgb);
  THeapMemoryStream first;
  samples.WriteTo(first);
  EXPECT_EQ(first.Size(), 18U);
  THeapMemoryStream second;
  EXPECT_THROW(samples.WriteTo(second), EPdfInvalidOperation);
}

}  // namespace
}  // namespace tarnwell::pdf
