// The layout check must pass what the engine writes and catch each kind of damage
// a wrong byte count would cause; a check that passes everything would make every
// fuzz run look clean.
#include "pdf_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "pdf/document.h"

namespace tarnwell::fuzz {
namespace {

// Builds a one-page PDF holding a 3 x 2 bitmap through the real document engine and returns its
// bytes. The check is therefore tested against genuine output, and each damage starts from it.
std::string WrittenPdf() {
  pdf::TPdfDocument document(false, 0, false);
  const pdf::TBitmap bitmap(3, 2, pdf::TPixelFormat::pfDevice);
  pdf::TPdfPage* page = document.AddPage();
  page->SetPageWidth(3);
  page->SetPageHeight(2);
  document.Canvas()->DrawXObject(0, 0, 3, 2, document.ImageForBitmap(bitmap));
  pdf::THeapMemoryStream stream;
  document.WriteToStream(stream);
  return {reinterpret_cast<const char*>(stream.Memory()), stream.Size()};
}

TEST(PdfLayoutTest, PassesWhatTheEngineWrites) { EXPECT_EQ(CheckPdfLayout(WrittenPdf()), ""); }

// Pairs a named change with the function that makes it; Name labels each case through PrintTo and
// the name generator below.
struct Damage {
  const char* Name;
  std::string (*Apply)(std::string);
};
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.Name; }

class PdfLayoutDamageTest : public ::testing::TestWithParam<Damage> {};

// Each damaged file must draw a non-empty message; an empty one would mean the damage went
// unnoticed.
TEST_P(PdfLayoutDamageTest, IsCaught) { EXPECT_NE(CheckPdfLayout(GetParam().Apply(WrittenPdf())), ""); }

INSTANTIATE_TEST_SUITE_P(
    Damages, PdfLayoutDamageTest,
    ::testing::Values(
        Damage{"CutShort", [](std::string pdf) { return pdf.substr(0, pdf.size() - 1); }},
        Damage{"NoHeader", [](std::string pdf) { return pdf.substr(1); }},
        Damage{"ByteInsertedBeforeObject2",
               [](std::string pdf) { return pdf.insert(pdf.find("\n2 0 obj\n") + 1, 1, ' '); }},
        Damage{"StartxrefOffByOne",
               [](std::string pdf) {
                 const std::size_t at = pdf.rfind("startxref\n") + 10;
                 // Raises the first digit of the startxref offset, wrapping '9' to '1' so the text
                 // stays a number but no longer points at "xref". For example, 1234 becomes 2234.
                 pdf[at] = pdf[at] == '9' ? '1' : static_cast<char>(pdf[at] + 1);
                 return pdf;
               }},
        Damage{"EntryMarkedFree",
               [](std::string pdf) {
                 // The +1 moves from the space to the 'n' of the first in-use entry, which the
                 // check then reports as not in use.
                 pdf[pdf.find(" n \n") + 1] = 'f';
                 return pdf;
               }},
        Damage{"SizeDoesNotMatch",
               [](std::string pdf) {
                 // Overwrites the first digit of the trailer's /Size value with '9'.
                 pdf[pdf.find("/Size ") + 6] = '9';
                 return pdf;
               }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tarnwell::fuzz
