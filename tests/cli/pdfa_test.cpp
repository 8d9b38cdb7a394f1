// tarnwell-convert --pdfa: every output, alone and with the other choices, passes
// Apache PDFBox's PDF/A-1b validator and qpdf, and MuPDF renders the same pixels
// as without --pdfa; texts PDF/A cannot hold are refused before anything is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "child_process.h"
#include "convert_program.h"
#include "gif_fixtures.h"
#include "pdf_probe.h"
#include "pdfa_validator.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace ts = tarnwell::test_support;

using tarnwell::test_support::kConvert;

const char* const kNonAscii = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xE6\xBC\xA2\xE5\xAD\x97";

struct TPdfACase {
  const char* Name;
  std::function<ts::GifImage()> Picture;
  std::vector<std::string> Choices;  // besides --pdfa
  const char* TimeZone = "UTC0";
};

void PrintTo(const TPdfACase& c, std::ostream* out) { *out << c.Name; }

class ConvertPdfA : public ::testing::TestWithParam<TPdfACase> {
 protected:
  // Runs the converter on `gif` with `choices` into `name`, in the time zone `zone`.
  ts::TProcessResult Run(const std::string& name, const std::string& gif, const std::vector<std::string>& choices,
                         const std::string& zone = "UTC0") {
    std::vector<std::string> argv = {"env", "TZ=" + zone, kConvert, "--quiet", "-o", folder.File(name)};
    argv.insert(argv.end(), choices.begin(), choices.end());
    argv.push_back(gif);
    return ts::RunProcess(argv, folder.Path().string());
  }

  ts::TTempFolder folder;
};

TEST_P(ConvertPdfA, PassesTheValidatorAndShowsTheSamePixels) {
  const TPdfACase& c = GetParam();
  const std::string gif = folder.File("in.gif");
  ts::WriteGif(gif, c.Picture());
  std::vector<std::string> choices = c.Choices;
  choices.push_back("--pdfa");
  const ts::TProcessResult archival = Run("pdfa.pdf", gif, choices, c.TimeZone);
  ASSERT_EQ(archival.ExitCode, 0) << archival.Err;
  const ts::TProcessResult plain = Run("plain.pdf", gif, c.Choices, c.TimeZone);
  ASSERT_EQ(plain.ExitCode, 0) << plain.Err;

  const std::string pdf = folder.File("pdfa.pdf");
  const ts::TPdfAVerdict verdict = ts::ValidatePdfA1b(pdf);
  EXPECT_TRUE(verdict.Valid) << verdict.Report;
  std::string report;
  EXPECT_TRUE(ts::QpdfCheckClean(pdf, &report)) << report;
  EXPECT_EQ(ts::ReadFileBytes(pdf).substr(0, 15), std::string("%PDF-1.4\n%\xE4\xE5\xE6\xF0\n"));
  EXPECT_EQ(ts::RenderPagesMuPdf(pdf), ts::RenderPagesMuPdf(folder.File("plain.pdf")));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ConvertPdfA,
    ::testing::Values(
        TPdfACase{"Still", [] { return ts::SingleFrame(20, 10, 1); }, {}},
        // Transparency drawn as shown is a stencil mask, which PDF/A-1 allows.
        TPdfACase{"AnimationAsShown", ts::ComposedAnimation, {"--as-shown"}},
        TPdfACase{"Palette", ts::MixedAnimation, {"--palette"}},
        TPdfACase{"AsShownWithPalette", ts::ComposedAnimation, {"--as-shown", "--palette"}},
        TPdfACase{"Thumbnails", [] { return ts::SingleFrame(20, 10, 2); }, {"--thumbnails"}},
        TPdfACase{"NonAsciiInEveryText",
                  [] { return ts::SingleFrame(20, 10, 3); },
                  {"--title", kNonAscii, "--author", "Zo\xC3\xAB \xC3\x98lund", "--subject",
                   "line one\nline two\r\xE2\x80\x9Cquoted\xE2\x80\x9D \xC2\xA0", "--keywords",
                   "caf\xC3\xA9, <tags> & \xF0\x9F\x98\x80"}},
        TPdfACase{"EmptyTitle", [] { return ts::SingleFrame(20, 10, 4); }, {"--title", ""}},
        TPdfACase{"OnePixel", [] { return ts::SingleFrame(1, 1, 5); }, {}},
        // Dates carry the offset, half hours and west of UTC included.
        TPdfACase{"ZoneWestOfUtc", [] { return ts::SingleFrame(20, 10, 6); }, {}, "NST3:30NDT,M3.2.0,M11.1.0"},
        TPdfACase{"ZoneEastOfUtc", [] { return ts::SingleFrame(20, 10, 7); }, {}, "NPT-5:45"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The information texts reach readers and the metadata as the same characters.
TEST_F(ConvertPdfA, TextsAgreeBetweenTheInformationAndTheMetadata) {
  const std::string gif = folder.File("in.gif");
  ts::WriteGif(gif, ts::SingleFrame(8, 8, 1));
  const ts::TProcessResult run =
      Run("out.pdf", gif, {"--pdfa", "--title", kNonAscii, "--author", "Zo\xC3\xAB"}, "CET-1CEST,M3.5.0,M10.5.0/3");
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::string pdf = folder.File("out.pdf");
  EXPECT_EQ(ts::PdfInfoEntry(pdf, "Title"), kNonAscii);
  EXPECT_EQ(ts::PdfInfoEntry(pdf, "Author"), "Zo\xC3\xAB");
  const ts::TProcessResult meta = ts::RunProcess({"pdfinfo", "-meta", pdf});
  EXPECT_NE(meta.Out.find(std::string("<rdf:li xml:lang=\"x-default\">") + kNonAscii + "</rdf:li>"),
            std::string::npos)
      << meta.Out;
  EXPECT_NE(meta.Out.find("<rdf:li>Zo\xC3\xAB</rdf:li>"), std::string::npos) << meta.Out;
  // The offset of the local time, in both places.
  const std::string info = ts::InfoDictionary(pdf);
  const std::string offset = info.find("+01'00'") != std::string::npos ? "+01" : "+02";
  EXPECT_NE(info.find("/CreationDate (D:"), std::string::npos) << info;
  EXPECT_NE(info.find(offset + "'00')\n/ModDate"), std::string::npos) << info;
  EXPECT_NE(meta.Out.find(offset + ":00</xmp:CreateDate>"), std::string::npos) << meta.Out;
}

// The validator really checks: what the converter writes without --pdfa fails
// on each of the points --pdfa adds.
TEST_F(ConvertPdfA, WithoutItTheValidatorNamesWhatIsMissing) {
  const std::string gif = folder.File("in.gif");
  ts::WriteGif(gif, ts::SingleFrame(8, 8, 1));
  ASSERT_EQ(Run("plain.pdf", gif, {}).ExitCode, 0);
  const ts::TPdfAVerdict verdict = ts::ValidatePdfA1b(folder.File("plain.pdf"));
  EXPECT_FALSE(verdict.Valid);
  for (const char* error : {"1.1 : Header Syntax error", "1.4.1 : Trailer Syntax error, The trailer dictionary "
                            "doesn't contain ID", "2.4.3 : Invalid Color space, DestOutputProfile is missing",
                            "7.1 : Error on MetaData"}) {
    EXPECT_NE(verdict.Report.find(error), std::string::npos) << error << " in " << verdict.Report;
  }
}

// A text PDF/A cannot hold is refused before any input is read: exit status 2, the
// reason on stderr, and no file.
TEST_F(ConvertPdfA, TextsItCannotHoldAreRefused) {
  const std::string gif = folder.File("in.gif");
  ts::WriteGif(gif, ts::SingleFrame(8, 8, 1));
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--title", "bell\a"},
       "tarnwell-convert: --pdfa: the Title text holds the control character U+0007, which XMP metadata cannot "
       "hold\n"},
      {{"--keywords", std::string(65536, 'k')},
       "tarnwell-convert: --pdfa: the Keywords text is too long for PDF/A (65536 bytes as a PDF string, at most "
       "65535)\n"},
  };
  for (const auto& [texts, message] : cases) {
    std::vector<std::string> choices = texts;
    choices.push_back("--pdfa");
    const ts::TProcessResult run = Run("out.pdf", gif, choices);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, message);
    EXPECT_FALSE(fs::exists(folder.File("out.pdf")));
    // Without --pdfa the same texts are written as always.
    EXPECT_EQ(Run("out.pdf", gif, texts).ExitCode, 0);
    fs::remove(folder.File("out.pdf"));
  }
}

}  // namespace
