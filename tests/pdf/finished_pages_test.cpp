// Finished pages: the document keeps them as the bytes the save writes for them.
// The file must be byte for byte the file of a document that kept every object,
// whatever the order in which objects are finished and however far the deflates
// of their images have got; and what is finished must really leave memory.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "deflate_gate.h"
#include "pdf/errors.h"
#include "pdf_inspect.h"
#include "test_documents.h"

namespace tarnwell::pdf {
namespace {

// The document's own objects: catalog, default information, page tree and the
// information SetInformation makes.
constexpr std::size_t kStructureObjects = 4;

// An image of `frame` with a soft mask of its own: an object the image refers to,
// numbered before it, with data written through its writer.
std::unique_ptr<TPdfImage> MaskedImage(TPdfDocument& document, const TBitmap& frame) {
  TPdfStream* const mask = document.CreateStream();
  mask->Attributes().SetName("Type", "XObject");
  mask->Attributes().SetName("Subtype", "Image");
  mask->Attributes().SetName("ColorSpace", "DeviceGray");
  mask->Attributes().SetInteger("Width", frame.Width());
  mask->Attributes().SetInteger("Height", frame.Height());
  mask->Attributes().SetInteger("BitsPerComponent", 8);
  for (int i = 0; i < frame.Width() * frame.Height(); ++i) mask->Writer().AppendChar(static_cast<char>(i * 7));
  auto image = std::make_unique<TPdfImage>(document, frame);
  image->Attributes().SetValue("SMask", mask);
  return image;
}

// Builds a document that takes every road through the store: images of every kind
// (deflated in the background or not, an indexed colour space, data too short to
// deflate, a soft mask of its own), an image registered before any page and drawn
// only on the third (it is finished after higher numbers were stored), an image
// drawn again on the page after the one that finished it, a blank page, and
// information set once pages are finished. `finish` finishes each page once drawn.
std::unique_ptr<TPdfDocument> MixedDocument(const std::function<void(TPdfDocument&)>& prepare, bool finish) {
  auto document = std::make_unique<TPdfDocument>(false, 1252, false);
  prepare(*document);
  document->Information()->SetCreationDate(test::kCreated);
  document->Catalog()->SetPageMode(2);
  const std::string early = document->ImageForBitmap(test::NoisyBitmap(20, 10, TPixelFormat::pf24bit, 9));
  const std::vector<TBitmap> frames = {
      test::NoisyBitmap(96, 64, TPixelFormat::pfDevice, 1), test::NoisyBitmap(80, 50, TPixelFormat::pf8bit, 2),
      TBitmap(300, 200, TPixelFormat::pf24bit), test::NoisyBitmap(5, 6, TPixelFormat::pf8bit, 3),
      test::NoisyBitmap(33, 17, TPixelFormat::pf1bit, 4), TBitmap(1, 1, TPixelFormat::pfDevice)};
  std::string previous;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const TBitmap& frame = frames[i];
    TPdfPage* const page = document->AddPage();
    page->SetPageWidth(frame.Width());
    page->SetPageHeight(frame.Height());
    const auto w = static_cast<float>(frame.Width());
    const auto h = static_cast<float>(frame.Height());
    std::string name = "Masked";
    if (i == 4) {
      document->AddXObject(name, MaskedImage(*document, frame));
    } else {
      name = document->ImageForBitmap(std::make_unique<TBitmap>(frame));
    }
    document->Canvas()->DrawXObject(0, 0, w, h, name);
    if (i == 1) document->Canvas()->DrawXObject(0, 0, w / 2, h / 2, previous);
    if (i == 2) document->Canvas()->DrawXObject(1, 1, 20, 10, early);
    if (finish) document->FinishPage();
    previous = name;
    if (i == 3) {
      document->AddPage();
      if (finish) document->FinishPage();
      document->SetInformation("Producer", "Creator", "Title", "Author", "Subject", "Keywords");
      document->Information()->SetCreationDate(test::kCreated);
    }
  }
  return document;
}

struct PoolSetup {
  const char* name;
  std::function<void(TPdfDocument&)> prepare;
  friend void PrintTo(const PoolSetup& pool, std::ostream* out) { *out << pool.name; }
};

class FinishedPagesSameBytes : public ::testing::TestWithParam<PoolSetup> {};

TEST_P(FinishedPagesSameBytes, AsWhenEveryObjectStaysInMemory) {
  const auto reference = MixedDocument([](TPdfDocument& d) { d.SetBackgroundCompression(false); }, false);
  const std::string expected = test::SaveToString(*reference);
  const auto document = MixedDocument(GetParam().prepare, true);
  const std::string saved = test::SaveToString(*document);
  // (Not EXPECT_EQ: a mismatch would print the whole file.)
  EXPECT_TRUE(saved == expected) << saved.size() << " bytes against " << expected.size();
  EXPECT_GT(document->Xref().StoredBytes(), 0u);
  // Once every deflate has ended, all that stays in memory is the document's own
  // objects and the image finished out of order.
  document->WaitForImageRoom(TDeflatePool::kDefaultBudget);
  document->FinishPage();
  EXPECT_EQ(document->Xref().ObjectsInMemory(), kStructureObjects + 1);
  // The drawing of an image of a finished page refers to it by its number.
  EXPECT_NE(test_support::ObjectValue(saved, 8).find("/XObject <<\n/VoxImg2 10 0 R\n/VoxImg1 7 0 R\n>>"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Pools, FinishedPagesSameBytes,
    ::testing::Values(PoolSetup{"DeflatedBySaveAlone", [](TPdfDocument& d) { d.SetBackgroundCompression(false); }},
                      PoolSetup{"DocumentsOwnPool", [](TPdfDocument&) {}},
                      PoolSetup{"OneWorker", [](TPdfDocument& d) { d.SetDeflatePool(std::make_unique<TDeflatePool>(1)); }},
                      PoolSetup{"FourWorkers",
                               [](TPdfDocument& d) { d.SetDeflatePool(std::make_unique<TDeflatePool>(4)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Pages of the converter's kind, each finished once drawn.
void AddFinishedPages(TPdfDocument& document, int count, const TBitmap& frame) {
  for (int i = 0; i < count; ++i) {
    TPdfPage* const page = document.AddPage();
    page->SetPageWidth(frame.Width());
    page->SetPageHeight(frame.Height());
    document.Canvas()->DrawXObject(0, 0, 8, 8, document.ImageForBitmap(std::make_unique<TBitmap>(frame)));
    document.FinishPage();
  }
}

TEST(FinishedPages, LeaveMemoryAndKeepTheirNamesAndNumbers) {
  TPdfDocument document(false, 1252, false);
  document.SetBackgroundCompression(false);
  document.SetInformation("p", "c", "t", "a", "s", "k");
  const TBitmap frame = test::NoisyBitmap(8, 8, TPixelFormat::pfDevice);
  AddFinishedPages(document, 50, frame);
  EXPECT_EQ(document.Xref().ObjectsInMemory(), kStructureObjects);
  const std::uint64_t stored = document.Xref().StoredBytes();
  EXPECT_EQ(document.PageCount(), 50);
  EXPECT_EQ(document.Canvas()->Page(), nullptr);
  EXPECT_THROW(document.Canvas()->DrawXObject(0, 0, 1, 1, "VoxImg0"), EPdfInvalidValue);
  // Gone as objects, still known by name.
  EXPECT_EQ(document.Xref().ObjectByNumber(5), nullptr);
  EXPECT_EQ(document.FindXObject("VoxImg0"), nullptr);
  EXPECT_EQ(document.XObjectNumber("VoxImg0"), 7);
  EXPECT_EQ(document.XObjectCount(), 50);
  // An image of a finished page drawn once more; the page is kept in memory as
  // long as it is not finished.
  document.AddPage();
  document.Canvas()->DrawXObject(0, 0, 8, 8, "VoxImg0");
  EXPECT_EQ(document.Xref().ObjectsInMemory(), kStructureObjects + 2);
  const std::string saved = test::SaveToString(document);
  // The store held the very bytes of objects 5 to 154 in the file.
  EXPECT_EQ(stored, test_support::ObjectOffset(saved, 155) - test_support::ObjectOffset(saved, 5));
  EXPECT_NE(test_support::ObjectValue(saved, 155).find("/XObject <<\n/VoxImg0 7 0 R\n>>"), std::string::npos);
  EXPECT_EQ(test_support::StreamData(saved, 7), test::ExpectedSamples(frame));
}

// An image still being deflated holds back its own page's objects numbered after it
// and every later finished page, so that the store keeps the numbers' order; once
// the deflates have ended, the next FinishPage stores them all.
TEST(FinishedPages, WaitForTheDeflateOfAnImageBeforeThem) {
  const TBitmap frame = test::NoisyBitmap(40, 30, TPixelFormat::pfDevice);
  auto build = [&frame](TPdfDocument& document, const std::function<void(int)>& afterPage) {
    // Both information dictionaries get fixed dates: the two documents may be made
    // in different seconds.
    document.Information()->SetCreationDate(test::kCreated);
    document.SetInformation("p", "c", "t", "a", "s", "k");
    document.Information()->SetCreationDate(test::kCreated);
    for (int i = 0; i < 3; ++i) {
      AddFinishedPages(document, 1, frame);
      afterPage(i);
    }
  };
  TPdfDocument reference(false, 1252, false);
  build(reference, [](int) {});

  test_support::TGatedDeflate gate(std::this_thread::get_id());
  TPdfDocument document(false, 1252, false);
  document.SetDeflatePool(std::make_unique<TDeflatePool>(1, gate.Function()));
  std::vector<std::size_t> inMemory;
  build(document, [&](int page) {
    if (page == 0) gate.WaitUntilEntered();
    inMemory.push_back(document.Xref().ObjectsInMemory());
  });
  // The first image is held at the gate: its page and content went into the store;
  // the later pages wait behind it, their images waiting in the pool.
  EXPECT_EQ(inMemory, (std::vector<std::size_t>{kStructureObjects + 1, kStructureObjects + 4,
                                                 kStructureObjects + 7}));
  gate.Release();
  // Returns once the pool holds nothing: every deflate has ended.
  document.WaitForImageRoom(TDeflatePool::kDefaultBudget);
  document.FinishPage();
  EXPECT_EQ(document.Xref().ObjectsInMemory(), kStructureObjects);
  EXPECT_TRUE(test::SaveToString(document) == test::SaveToString(reference));
}

}  // namespace
}  // namespace tarnwell::pdf
