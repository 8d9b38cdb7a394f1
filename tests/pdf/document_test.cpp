// Whole documents: layout, numbering, cross-reference table, trailer, page tree,
// catalog and information; read back byte for byte and by real readers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pdf/errors.h"
#include "pdf_inspect.h"
#include "temp_folder.h"
#include "test_documents.h"

namespace tarnwell::pdf {
namespace {

using test_support::ObjectOffset;
using test_support::ObjectValue;

// The document the converter makes for one 320 x 240 frame.
class OneFrameDocument : public ::testing::Test {
 protected:
  // Each call builds a fresh converter document around the same 320 x 240 device-format noisy
  // frame, so two saves differ only by the thumbnail flag.
  std::string Save(bool thumbs) {
    const TBitmap frame = test::NoisyBitmap(320, 240, TPixelFormat::pfDevice);
    auto document = test::ConverterDocument({&frame}, thumbs);
    return test::SaveToString(*document);
  }
};

TEST_F(OneFrameDocument, HeaderCatalogAndFirstOffsets) {
  const std::string pdf = Save(false);
  // The 9-byte header puts object 1 at offset 9; the 73-byte catalog that follows puts object 2 at
  // 82.
  EXPECT_EQ(pdf.substr(0, 82),
            "%PDF-1.3\n1 0 obj\n<<\n/Type /Catalog\n/PageLayout /SinglePage\n/Pages 3 0 R\n>>\nendobj\n");
  EXPECT_EQ(ObjectOffset(pdf, 2), 82u);
  // rfind takes the last table in the file, the one startxref names.
  const std::size_t xref = pdf.rfind("xref\n0 ");
  // The table opens with the 9-byte "xref\n0 8\n" and every entry is exactly 20 bytes, so 69 bytes
  // cover the free entry and the entries for objects 1 and 2.
  EXPECT_EQ(pdf.substr(xref, 9 + 3 * 20),
            "xref\n0 8\n0000000000 65535 f \n0000000009 00000 n \n0000000082 00000 n \n");
}

TEST_F(OneFrameDocument, EveryXrefLinePointsAtItsObjectAndTrailerAtXref) {
  const std::string pdf = Save(false);
  const std::size_t xref = pdf.rfind("xref\n0 8\n");
  ASSERT_NE(xref, std::string::npos);
  for (int i = 1; i < 8; ++i) {
    char expected[32];
    // The entry for object i starts at xref + 9 + 20 * i and must hold that object's real offset,
    // zero-padded to ten digits, generation 0 and "n".
    std::snprintf(expected, sizeof expected, "%010zu 00000 n \n", ObjectOffset(pdf, i));
    EXPECT_EQ(pdf.substr(xref + 9 + static_cast<std::size_t>(i) * 20, 20), expected) << "object " << i;
  }
  // The trailer follows the eighth entry (9 + 8 * 20 bytes in), and startxref must repeat the
  // table's own offset.
  const std::string trailer = pdf.substr(xref + 9 + 8 * 20);
  EXPECT_EQ(trailer, "trailer\n<<\n/Size 8\n/Root 1 0 R\n/Info 4 0 R\n>>\nstartxref\n" + std::to_string(xref) +
                         "\n%%EOF\n");
}

TEST_F(OneFrameDocument, PageDictionaryAndContent) {
  const std::string pdf = Save(false);
  EXPECT_EQ(ObjectValue(pdf, 5),
            "<<\n/MediaBox [0 0 320 240 ]\n/Type /Page\n/Parent 3 0 R\n/Resources <<\n/Font <<\n>>\n"
            "/XObject <<\n/VoxImg0 7 0 R\n>>\n/ProcSet [/PDF /Text /ImageC ]\n>>\n/Contents 6 0 R\n>>");
  // Length 35 counts "q\n" (2), the 19-byte cm line, "/VoxImg0 Do\n" (12) and "Q\n" (2); the
  // newline before endstream lies outside it.
  EXPECT_EQ(test_support::ObjectText(pdf, 6),
            "6 0 obj\n<<\n/Length 35\n>>\nstream\nq\n320 0 0 240 0 0 cm\n/VoxImg0 Do\nQ\n\nendstream\nendobj\n");
  EXPECT_EQ(ObjectValue(pdf, 3), "<<\n/Type /Pages\n/Kids [5 0 R ]\n/Count 1\n>>");
  // The default information keeps the time of the document's creation.
  const std::string first_info = ObjectValue(pdf, 2);
  // The default information's date is not fixed: only its "D:20" prefix is checked, the next 12
  // digits skipped, and the closing checked from byte 50.
  EXPECT_EQ(first_info.substr(0, 38), "<<\n/Producer (apu)\n/CreationDate (D:20");
  EXPECT_EQ(first_info.substr(50), ")\n>>");
  EXPECT_EQ(ObjectValue(pdf, 4),
            "<<\n/Producer (Tarnwell 1.0.0 www.example.com)\n/Creator (Tarnwell)\n/Title (Title)\n"
            "/Author (Author)\n/Subject (Subject)\n/Keywords (Keywords)\n/CreationDate (D:20110314090507)\n"
            "/ModDate (D:20110314090600)\n>>");
}

TEST_F(OneFrameDocument, ThumbnailsAddPageModeAndShiftLaterObjectsBy21) {
  const std::string plain = Save(false);
  const std::string thumbs = Save(true);
  // "/PageMode /UseThumbs\n" is 21 bytes, so every object after the catalog moves by exactly that
  // much.
  EXPECT_EQ(ObjectValue(thumbs, 1), "<<\n/Type /Catalog\n/PageLayout /SinglePage\n/Pages 3 0 R\n/PageMode /UseThumbs\n>>");
  for (int i = 2; i < 8; ++i) EXPECT_EQ(ObjectOffset(thumbs, i), ObjectOffset(plain, i) + 21) << i;
}

TEST_F(OneFrameDocument, PassesQpdfCheckAndRendersTheExactPixels) {
  // Fails rather than skips when qpdf is absent, so the check cannot pass silently.
  ASSERT_TRUE(test_support::ToolAvailable("qpdf")) << "qpdf is missing (scripts/deps.sh installs it)";
  const TBitmap frame = test::NoisyBitmap(64, 48, TPixelFormat::pfDevice, 7);
  auto document = test::ConverterDocument({&frame});
  test_support::TTempFolder dir;
  const std::string path = dir.File("one.pdf");
  ASSERT_TRUE(document->WriteToFile(path));
  std::string output;
  EXPECT_EQ(test_support::RunCommand("qpdf --check '" + path + "'", &output), 0) << output;
  test::ExpectPageShowsBitmap(path, 1, frame, dir.Path());
}

TEST(Documents, FourHundredFramesNumberAsTheConverterExpects) {
  const TBitmap frame = test::NoisyBitmap(2, 2, TPixelFormat::pf24bit);
  std::vector<const TBitmap*> frames(400, &frame);
  auto document = test::ConverterDocument(frames);
  // Four fixed objects plus a page, a content stream and an image for each frame: 4 + 3 * 400 =
  // 1204 objects, and entry 0 makes 1205.
  EXPECT_EQ(document->Xref().EntryCount(), 1205);
  // Frame k's page, content and image are 5 + 3k, 6 + 3k and 7 + 3k; for k = 399 the image is 1204
  // and the page, last of the Kids, is 1202.
  EXPECT_EQ(document->FindXObject("VoxImg399")->ObjectNumber(), 1204);
  const std::string pdf = test::SaveToString(*document);
  EXPECT_NE(pdf.find("trailer\n<<\n/Size 1205\n/Root 1 0 R\n/Info 4 0 R\n>>"), std::string::npos);
  const std::string kids = ObjectValue(pdf, 3);
  EXPECT_EQ(kids.substr(0, 31), "<<\n/Type /Pages\n/Kids [5 0 R 8 ");
  EXPECT_NE(kids.find("1202 0 R ]\n/Count 400\n>>"), std::string::npos);
}

TEST(Documents, WithoutPagesOrInformation) {
  TPdfDocument document(false, 1252, false);
  EXPECT_EQ(document.RootPages()->FindArray("Kids")->Count(), 0);
  EXPECT_EQ(document.RootPages()->FindNumber("Count")->Value, 0);
  THeapMemoryStream stream;
  try {
    // A document with no page must refuse to save, and must do so before writing a single byte to
    // the stream.
    document.WriteToStream(stream, test::kModified);
    ADD_FAILURE();
  } catch (const EPdfInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "GetPage");
  }
  EXPECT_EQ(stream.Size(), 0u);
  document.AddPage();
  document.Information()->SetCreationDate(test::kCreated);
  const std::string pdf = test::SaveToString(document);
  // Without SetInformation, Info names the default dictionary, object 2, and the first page takes
  // number 4.
  EXPECT_NE(pdf.find("/Info 2 0 R"), std::string::npos);
  EXPECT_EQ(ObjectValue(pdf, 2),
            "<<\n/Producer (apu)\n/CreationDate (D:20110314090507)\n/ModDate (D:20110314090600)\n>>");
  // A page added with no paper size chosen gets the 595 x 842 MediaBox.
  EXPECT_EQ(ObjectValue(pdf, 4).substr(0, 27), "<<\n/MediaBox [0 0 595 842 ]");
}

// Both information dictionaries (the default one, which nothing refers to, and the
// one "Info" names) follow the dates chosen, also at a save that is given no date.
TEST(Documents, FixedOrOmittedDatesReachEveryInformationDictionary) {
  struct TCase {
    TDateMode Mode;
    std::string DefaultInformation;
    std::string Information;
  };
  const std::string texts = "<<\n/Producer (P)\n/Creator (C)\n/Title (T)\n/Author (A)\n/Subject (S)\n/Keywords (K)\n";
  const TCase cases[] = {
      {TDateMode::Fixed, "<<\n/Producer (apu)\n/CreationDate (D:20231114221320)\n>>",
       texts + "/CreationDate (D:20231114221320)\n/ModDate (D:20231114221320)\n>>"},
      {TDateMode::Omitted, "<<\n/Producer (apu)\n>>", texts + ">>"},
  };
  for (const TCase& c : cases) {
    // Fixed mode writes the given time for every date; Omitted drops every date, even the save's
    // modification date.
    SCOPED_TRACE(static_cast<int>(c.Mode));
    // Chosen before and after SetInformation: the same file.
    for (const bool before : {true, false}) {
      TPdfDocument document(false, 1252, false);
      const TDocumentDates dates{c.Mode, TDateTime::FromUnixTime(1700000000)};
      if (before) document.SetDates(dates);
      document.SetInformation("P", "C", "T", "A", "S", "K");
      if (!before) document.SetDates(dates);
      document.AddPage();
      THeapMemoryStream stream;
      // Saved without a modification time, so the dates come only from SetDates.
      document.WriteToStream(stream);
      const std::string pdf(reinterpret_cast<const char*>(stream.Memory()), stream.Size());
      EXPECT_EQ(ObjectValue(pdf, 2), c.DefaultInformation);
      EXPECT_EQ(ObjectValue(pdf, 4), c.Information);
    }
  }
}

TEST(Documents, EmptyInformationTextsStayAsEmptyStrings) {
  TPdfDocument document(false, 1252, false);
  document.SetInformation("", "", "", "", "", "");
  document.AddPage();
  const std::string pdf = test::SaveToString(document);
  // Empty texts are kept as () rather than dropped; with no creation date set, only the save's
  // ModDate follows them.
  EXPECT_EQ(ObjectValue(pdf, 4),
            "<<\n/Producer ()\n/Creator ()\n/Title ()\n/Author ()\n/Subject ()\n/Keywords ()\n"
            "/ModDate (D:20110314090600)\n>>");
}

TEST(Documents, InformationOnUtf8SystemsIsWrittenAsUtf16) {
  // Code page 65001 makes the information texts UTF-8: non-ASCII ones are written as hex UTF-16
  // with a FEFF mark, the truncated sequence in the Subject becomes FFFD, and pure ASCII stays a
  // literal string.
  TPdfDocument document(false, 65001, false);
  document.SetInformation("p", "c", "Gr\xC3\xBC\xC3\x9F" "e", "\xE6\x97\xA5", "bad\xC3", "plain");
  document.AddPage();
  const std::string pdf = test::SaveToString(document);
  const std::string info = ObjectValue(pdf, 4);
  EXPECT_NE(info.find("/Title <FEFF0047007200FC00DF0065>\n"), std::string::npos) << info;
  EXPECT_NE(info.find("/Author <FEFF65E5>\n"), std::string::npos);
  EXPECT_NE(info.find("/Subject <FEFF006200610064FFFD>\n"), std::string::npos);
  EXPECT_NE(info.find("/Keywords (plain)\n"), std::string::npos);
}

TEST(Documents, PageTreeCatalogAndPaperSizes) {
  TPdfDocument document(false, 1252, false);
  TPdfPage* const first = document.AddPage();
  // The paper size only affects pages added afterwards: the first page keeps its own size, the
  // second gets 595 x 842, and the third, under Letter, 612 x 792.
  document.SetDefaultPaperSize(TPaperSize::UserDefined);
  TPdfPage* const second = document.AddPage();
  document.SetDefaultPaperSize(TPaperSize::Letter);
  TPdfPage* const third = document.AddPage();
  first->SetPageWidth(320);
  first->SetPageHeight(240);
  // The canvas draws on the most recently added page.
  EXPECT_EQ(document.Canvas()->GetPage(), third);
  document.Catalog()->SetPageMode(2);
  // A later SetPageMode replaces the earlier one; 3 is written as FullScreen and 4 is refused.
  document.Catalog()->SetPageMode(3);
  document.Catalog()->SetPageLayout(1);
  EXPECT_THROW(document.Catalog()->SetPageMode(4), EPdfInvalidValue);
  const std::string pdf = test::SaveToString(document);
  EXPECT_EQ(ObjectValue(pdf, 1),
            "<<\n/Type /Catalog\n/PageLayout /OneColumn\n/Pages 3 0 R\n/PageMode /FullScreen\n>>");
  // Each page takes two object numbers, page then content, so the kids are 4, 6 and 8 and object 5
  // is the first page's empty content.
  EXPECT_EQ(ObjectValue(pdf, 3), "<<\n/Type /Pages\n/Kids [4 0 R 6 0 R 8 0 R ]\n/Count 3\n>>");
  EXPECT_EQ(ObjectValue(pdf, first->ObjectNumber()).substr(0, 27), "<<\n/MediaBox [0 0 320 240 ]");
  EXPECT_EQ(ObjectValue(pdf, second->ObjectNumber()).substr(0, 27), "<<\n/MediaBox [0 0 595 842 ]");
  EXPECT_EQ(ObjectValue(pdf, third->ObjectNumber()).substr(0, 27), "<<\n/MediaBox [0 0 612 792 ]");
  // An empty content stream is written with Length 0 and no filter.
  EXPECT_EQ(ObjectValue(pdf, 5), "<<\n/Length 0\n>>");
}

// A presentation's pages: the seconds each is shown, with at most two decimals, and a
// plain transition, after the entries every page has.
TEST(Documents, PagesCarryTheirDisplayDurationAndTransition) {
  TPdfDocument document(false, 1252, false);
  const std::pair<double, std::string> durations[] = {{0.1, "0.1"}, {2.5, "2.5"}, {12.34, "12.34"}, {3, "3"}};
  std::vector<int> numbers;
  for (const auto& [seconds, text] : durations) {
    TPdfPage* const page = document.AddPage();
    page->SetDisplayDuration(seconds);
    page->SetTransition("R");
    numbers.push_back(page->ObjectNumber());
  }
  const std::string pdf = test::SaveToString(document);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::string page = ObjectValue(pdf, numbers[i]);
    // Duration and transition come after /Contents, whose object number is always one past the
    // page's.
    const std::string tail = "/Contents " + std::to_string(numbers[i] + 1) + " 0 R\n/Dur " + durations[i].second +
                             "\n/Trans <<\n/Type /Trans\n/S /R\n>>\n>>";
    ASSERT_GE(page.size(), tail.size());
    EXPECT_EQ(page.substr(page.size() - tail.size()), tail);
  }
}

// A target that starts far into a file and keeps only what comes after that.
class FarTarget final : public TOutputStream {
 public:
  // Three GiB, past what a signed 32-bit offset can hold.
  static constexpr std::uint64_t kStart = 3ull << 30;
  explicit FarTarget(std::uint64_t start = kStart) : start_(start) {}
  void Write(const void* data, std::size_t count) override { bytes.append(static_cast<const char*>(data), count); }
  // Reports positions as if the first byte written sat at start_, so the document sees offsets
  // above the 32-bit range without that much data being written.
  std::uint64_t Position() const override { return start_ + bytes.size(); }
  std::string bytes;

 private:
  std::uint64_t start_;
};

TEST(Documents, OffsetsPastTenDigitsFailInsteadOfCorruptingTheTable) {
  const TBitmap frame = test::NoisyBitmap(8, 8, TPixelFormat::pf24bit);
  auto document = test::ConverterDocument({&frame});
  // Only 100 bytes below 9,999,999,999, the largest ten-digit offset, so the objects written push
  // later offsets past what the table can hold.
  FarTarget target(9'999'999'900ull);
  try {
    document->WriteToStream(target, test::kModified);
    ADD_FAILURE();
  } catch (const EPdfInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "WriteTable: file too large");
  }
  // The save fails before any table is written, not with a table of truncated offsets.
  EXPECT_EQ(target.bytes.find("xref\n"), std::string::npos);
}

TEST(Documents, OffsetsPastTwoGiBFillTheTenDigitField) {
  const TBitmap frame = test::NoisyBitmap(8, 8, TPixelFormat::pf24bit);
  auto document = test::ConverterDocument({&frame});
  FarTarget target;
  document->WriteToStream(target, test::kModified);
  const std::string& pdf = target.bytes;
  const std::size_t xref = pdf.rfind("xref\n0 8\n");
  // Entries for objects 1 and 2 are the usual offsets 9 and 82 plus kStart (3221225472), all ten
  // digits used.
  EXPECT_EQ(pdf.substr(xref + 9 + 20, 40), "3221225481 00000 n \n3221225554 00000 n \n");
  // The cross-reference keeps the absolute position the target reported, not the offset within the
  // bytes it retained.
  EXPECT_EQ(document->Xref().ByteOffset(7), static_cast<std::int64_t>(FarTarget::kStart + ObjectOffset(pdf, 7)));
  EXPECT_NE(pdf.find("startxref\n" + std::to_string(FarTarget::kStart + xref) + "\n%%EOF\n"), std::string::npos);
}

}  // namespace
}  // namespace tarnwell::pdf
