// tarnwell-convert --pdfa: every output, alone and with the other choices, passes
// Apache PDFBox's PDF/A-1b validator and qpdf, and MuPDF renders the same pixels
// as without --pdfa; texts PDF/A cannot hold are refused before anything is read;
// with fixed dates, or none, two runs give the same bytes.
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
  // The inputs, each a file of Picture; with Each, one PDF per GIF in a folder.
  std::vector<std::string> Inputs = {"in.gif"};
  bool Each = false;
  // Environment entries for the run ("SOURCE_DATE_EPOCH=...").
  std::vector<std::string> Environment = {};
};

void PrintTo(const TPdfACase& c, std::ostream* out) { *out << c.Name; }

class ConvertPdfA : public ::testing::TestWithParam<TPdfACase> {
 protected:
  // Runs the converter on `gif` with `choices` into `name`, in the time zone `zone`.
  ts::TProcessResult Run(const std::string& name, const std::string& gif, const std::vector<std::string>& choices,
                         const std::string& zone = "UTC0", const std::vector<std::string>& environment = {}) {
    return RunTo({"-o", folder.File(name)}, {gif}, choices, zone, environment);
  }

  // Runs the converter on `gifs` with `choices` and the output `target` (-o FILE or
  // --each FOLDER).
  ts::TProcessResult RunTo(const std::vector<std::string>& target, const std::vector<std::string>& gifs,
                           const std::vector<std::string>& choices, const std::string& zone,
                           const std::vector<std::string>& environment) {
    std::vector<std::string> argv = {"env", "TZ=" + zone};
    argv.insert(argv.end(), environment.begin(), environment.end());
    argv.insert(argv.end(), {kConvert, "--quiet"});
    argv.insert(argv.end(), target.begin(), target.end());
    argv.insert(argv.end(), choices.begin(), choices.end());
    argv.insert(argv.end(), gifs.begin(), gifs.end());
    return ts::RunProcess(argv, folder.Path().string());
  }

  ts::TTempFolder folder;
};

TEST_P(ConvertPdfA, PassesTheValidatorAndShowsTheSamePixels) {
  const TPdfACase& c = GetParam();
  std::vector<std::string> gifs;
  for (const std::string& name : c.Inputs) {
    gifs.push_back(folder.File(name));
    ts::WriteGif(gifs.back(), c.Picture());
  }
  // The files written with --pdfa and without, by pairs.
  std::vector<std::pair<std::string, std::string>> written;
  std::vector<std::string> archivalTarget = {"-o", folder.File("pdfa.pdf")};
  std::vector<std::string> plainTarget = {"-o", folder.File("plain.pdf")};
  if (c.Each) {
    fs::create_directory(folder.File("pdfa"));
    fs::create_directory(folder.File("plain"));
    archivalTarget = {"--each", folder.File("pdfa")};
    plainTarget = {"--each", folder.File("plain")};
    for (const std::string& name : c.Inputs) {
      const std::string pdf = fs::path(name).replace_extension(".pdf").string();
      written.emplace_back(folder.File("pdfa/" + pdf), folder.File("plain/" + pdf));
    }
  } else {
    written.emplace_back(folder.File("pdfa.pdf"), folder.File("plain.pdf"));
  }
  std::vector<std::string> choices = c.Choices;
  choices.push_back("--pdfa");
  const ts::TProcessResult archival = RunTo(archivalTarget, gifs, choices, c.TimeZone, c.Environment);
  ASSERT_EQ(archival.ExitCode, 0) << archival.Err;
  const ts::TProcessResult plain = RunTo(plainTarget, gifs, c.Choices, c.TimeZone, c.Environment);
  ASSERT_EQ(plain.ExitCode, 0) << plain.Err;

  for (const auto& [pdf, without] : written) {
    SCOPED_TRACE(pdf);
    const ts::TPdfAVerdict verdict = ts::ValidatePdfA1b(pdf);
    EXPECT_TRUE(verdict.Valid) << verdict.Report;
    std::string report;
    EXPECT_TRUE(ts::QpdfCheckClean(pdf, &report)) << report;
    EXPECT_EQ(ts::ReadFileBytes(pdf).substr(0, 15), std::string("%PDF-1.4\n%\xE4\xE5\xE6\xF0\n"));
    EXPECT_EQ(ts::RenderPagesMuPdf(pdf), ts::RenderPagesMuPdf(without));
  }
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
        TPdfACase{"ZoneEastOfUtc", [] { return ts::SingleFrame(20, 10, 7); }, {}, "NPT-5:45"},
        // Captions embed subsets of the fonts that draw the names, Chinese and
        // Greek among them.
        TPdfACase{"CaptionsOfNonLatinNames",
                  ts::MixedAnimation,
                  {"--grid", "3x2", "--captions"},
                  "UTC0",
                  {"\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\xAE\xE7\xB5\xB5.gif", "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1.gif"}},
        TPdfACase{"GridOnA4",
                  ts::ComposedAnimation,
                  {"--as-shown", "--palette", "--page-size", "A4", "--margin", "10mm", "--grid", "3x2", "--captions"}},
        TPdfACase{"PaperWithFrameChoices",
                  ts::ComposedAnimation,
                  {"--as-shown", "--frames", "2-", "--every", "2", "--page-size", "letter", "--fit", "shrink"}},
        TPdfACase{"Slideshow", ts::ComposedAnimation, {"--as-shown", "--slideshow", "--skip-repeats"}},
        TPdfACase{"SlideshowOfAGrid", ts::MixedAnimation, {"--slideshow", "--grid", "2x1"}},
        TPdfACase{"OnePdfPerGif",
                  ts::MixedAnimation,
                  {"--grid", "2x1", "--captions"},
                  "UTC0",
                  {"walk.gif", "run.gif"},
                  true},
        // Dates from SOURCE_DATE_EPOCH are UTC whatever the local zone; without
        // dates neither the information nor the metadata has one.
        TPdfACase{"SourceDateEpoch",
                  [] { return ts::SingleFrame(20, 10, 8); },
                  {},
                  "NPT-5:45",
                  {"in.gif"},
                  false,
                  {"SOURCE_DATE_EPOCH=1700000000"}},
        TPdfACase{"NoDate", [] { return ts::SingleFrame(20, 10, 9); }, {"--no-date"}},
        TPdfACase{"Verified", ts::ComposedAnimation, {"--as-shown", "--verify", "--grid", "2x2"}}),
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

// With SOURCE_DATE_EPOCH two runs give the same bytes, in any time zone: the dates
// are that moment in UTC in the information and the metadata alike, and the file
// identifier is made from the content. With --no-date too, and no date anywhere.
TEST_F(ConvertPdfA, FixedOrNoDatesGiveTheSameBytesTwice) {
  const std::string gif = folder.File("in.gif");
  ts::WriteGif(gif, ts::MixedAnimation());
  const struct {
    const char* Name;
    std::vector<std::string> Choices;
    std::vector<std::string> Environment;
  } cases[] = {
      {"fixed", {"--pdfa", "--title", kNonAscii}, {"SOURCE_DATE_EPOCH=1700000000"}},
      {"undated", {"--pdfa", "--no-date", "--title", kNonAscii}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string name = c.Name;
    ASSERT_EQ(Run(name + "-1.pdf", gif, c.Choices, "NPT-5:45", c.Environment).ExitCode, 0);
    ASSERT_EQ(Run(name + "-2.pdf", gif, c.Choices, "CET-1CEST,M3.5.0,M10.5.0/3", c.Environment).ExitCode, 0);
    const std::string first = ts::ReadFileBytes(folder.File(name + "-1.pdf"));
    EXPECT_EQ(ts::ReadFileBytes(folder.File(name + "-2.pdf")), first);
    EXPECT_NE(first.find("/ID ["), std::string::npos);
    const std::string info = ts::InfoDictionary(folder.File(name + "-1.pdf"));
    const ts::TProcessResult meta = ts::RunProcess({"pdfinfo", "-meta", folder.File(name + "-1.pdf")});
    if (c.Environment.empty()) {
      EXPECT_EQ(info.find("Date"), std::string::npos) << info;
      EXPECT_EQ(meta.Out.find("Date>"), std::string::npos) << meta.Out;
    } else {
      EXPECT_NE(info.find("/CreationDate (D:20231114221320Z)\n/ModDate (D:20231114221320Z)"), std::string::npos)
          << info;
      EXPECT_NE(meta.Out.find("<xmp:CreateDate>2023-11-14T22:13:20Z</xmp:CreateDate>"), std::string::npos) << meta.Out;
      EXPECT_NE(meta.Out.find("<xmp:ModifyDate>2023-11-14T22:13:20Z</xmp:ModifyDate>"), std::string::npos) << meta.Out;
    }
  }
  // Another moment, another identifier.
  ASSERT_EQ(Run("other.pdf", gif, cases[0].Choices, "UTC0", {"SOURCE_DATE_EPOCH=1700000001"}).ExitCode, 0);
  const auto identifier = [](const std::string& pdf) { return pdf.substr(pdf.rfind("/ID [")); };
  EXPECT_NE(identifier(ts::ReadFileBytes(folder.File("other.pdf"))),
            identifier(ts::ReadFileBytes(folder.File("fixed-1.pdf"))));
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
