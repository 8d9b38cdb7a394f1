// TrueType fonts read, subset and embedded as Type 0 fonts, and text drawn with
// them: read back by our own reader, by qpdf, and by poppler's and MuPDF's text
// extraction. The fonts are the system's DejaVu Sans (fonts-dejavu-core) and Droid
// Sans Fallback (fonts-droid-fallback), which the program draws captions with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "pdf/document.h"
#include "pdf/errors.h"
#include "pdf/truetype.h"
#include "pdf_inspect.h"
#include "pdf_probe.h"
#include "temp_folder.h"
#include "test_documents.h"

namespace tarnwell::pdf {
namespace {

// Tests need this font installed at exactly this path, since FontBytes reads it directly.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// Reads the whole file through the test helper and copies its bytes into the vector that
// TTrueTypeFont takes.
std::vector<std::uint8_t> FontBytes(const char* path) {
  const std::string bytes = test_support::ReadFileBytes(path);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// A shared const font, the form that DocumentWithText and TPdfDocument::AddFont take.
std::shared_ptr<const TTrueTypeFont> Font(const char* path) {
  return std::make_shared<const TTrueTypeFont>(FontBytes(path));
}

// Adds the file as big-endian 32-bit words, wrapping modulo 2^32, and pads a last partial word
// with zeros on the right: the three bytes 01 02 03 count as the word 0x01020300.
std::uint32_t WholeFileChecksum(const std::vector<std::uint8_t>& file) {
  std::uint32_t sum = 0;
  for (std::size_t at = 0; at < file.size(); at += 4) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i) word = (word << 8) | (at + i < file.size() ? file[at + i] : 0);
    sum += word;
  }
  return sum;
}

// Covers DejaVu Sans for Latin, the middle dot and Cyrillic, and Droid Sans Fallback for Han, kana
// and Hangul, the split that DocumentWithText's fallback relies on.
TEST(TrueTypeFonts, ReadsTheMapWidthsAndMetricsOfBothFonts) {
  const auto dejavu = Font(kDejaVu);
  EXPECT_EQ(dejavu->UnitsPerEm(), 2048);
  EXPECT_EQ(dejavu->PostScriptName(), "DejaVuSans");
  EXPECT_TRUE(dejavu->Embeddable());
  EXPECT_NE(dejavu->GlyphFor(U'A'), 0);
  EXPECT_NE(dejavu->GlyphFor(U'\u00B7'), 0);
  EXPECT_NE(dejavu->GlyphFor(U'Ж'), 0);
  // Glyph 0 means the font has no glyph for the character; later code treats 0 as the cue to try
  // the next font.
  EXPECT_EQ(dejavu->GlyphFor(U'漢'), 0);
  // The highest Unicode code point still yields glyph 0 rather than an exception.
  EXPECT_EQ(dejavu->GlyphFor(U'\U0010FFFF'), 0);
  // Digits share one advance in DejaVu Sans: 1303 units.
  EXPECT_EQ(dejavu->Advance(dejavu->GlyphFor(U'0')), 1303);
  EXPECT_EQ(dejavu->Advance(dejavu->GlyphFor(U'7')), 1303);
  // Ascent is above the baseline and so positive; descent is below and so negative.
  EXPECT_GT(dejavu->Metrics().Ascent, 0);
  EXPECT_LT(dejavu->Metrics().Descent, 0);

  const auto droid = Font(kDroid);
  EXPECT_NE(droid->GlyphFor(U'漢'), 0);
  EXPECT_NE(droid->GlyphFor(U'字'), 0);
  EXPECT_NE(droid->GlyphFor(U'か'), 0);
  EXPECT_NE(droid->GlyphFor(U'ㄱ'), 0);
  EXPECT_TRUE(droid->Embeddable());
}

// Each case changes a copy of a good font so that only the part under test is wrong.
TEST(TrueTypeFonts, RefusesWhatIsNoTrueTypeFontWithOutlines) {
  const std::vector<std::uint8_t> good = FontBytes(kDejaVu);
  // Returns the reader's message, or an empty string when the bytes are accepted, so that
  // accepting bad bytes fails the comparison.
  const auto refused = [](std::vector<std::uint8_t> bytes) {
    try {
      TTrueTypeFont font(std::move(bytes));
    } catch (const EPdfInvalidValue& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(refused({}), "TTrueTypeFont: too short");
  std::vector<std::uint8_t> collection = good;
  // Overwrites the four-byte version tag at the start of the file with the tag of a font
  // collection.
  std::copy_n("ttcf", 4, collection.begin());
  EXPECT_EQ(refused(collection), "TTrueTypeFont: a font collection");
  std::vector<std::uint8_t> cff = good;
  // The tag of an OpenType file with CFF outlines, which this reader refuses because it reads only
  // TrueType outlines.
  std::copy_n("OTTO", 4, cff.begin());
  EXPECT_EQ(refused(cff), "TTrueTypeFont: CFF outlines");
  // 40 bytes hold the 12-byte header and only part of the 16-byte entries that the header's table
  // count calls for.
  EXPECT_EQ(refused(std::vector<std::uint8_t>(good.begin(), good.begin() + 40)),
            "TTrueTypeFont: table directory cut short");
  // Every table's offset past the end: none of them is found.
  std::vector<std::uint8_t> lost = good;
  // The table count is the big-endian 16-bit value at bytes 4 and 5 of the header.
  const std::size_t tables = (lost[4] << 8) | lost[5];
  // Entry i starts at 12 + 16 * i, and its bytes 8 to 11 are the table's offset; 0xFFFFFFFF puts
  // every table out of reach.
  for (std::size_t i = 0; i < tables; ++i) std::fill_n(lost.begin() + 12 + i * 16 + 8, 4, 0xFF);
  EXPECT_EQ(refused(lost), "TTrueTypeFont: no head table");
}

TEST(TrueTypeFonts, DamagedFontsAreRefusedOrReadWithinTheirBytes) {
  // Bytes changed in the table directory and at the heads of the tables (offsets,
  // lengths, counts, formats): each font is refused or read and subset without a
  // read past its end, which the sanitizer build would report.
  const std::vector<std::uint8_t> good = FontBytes(kDejaVu);
  // Positions that may be damaged: the header after its version tag, the directory entries, and
  // the first 64 bytes of each table.
  std::vector<std::size_t> places;
  // Covers bytes 4 through 331, room for 20 directory entries; with fewer tables the range runs
  // into table data.
  for (std::size_t at = 4; at < 12 + 20 * 16; ++at) places.push_back(at);
  const std::size_t tables = (good[4] << 8) | good[5];
  for (std::size_t i = 0; i < tables; ++i) {
    const std::uint8_t* entry = good.data() + 12 + i * 16 + 8;
    // The table's offset, read big-endian from bytes 8 to 11 of its directory entry.
    const std::size_t offset = (std::size_t{entry[0]} << 24) | (entry[1] << 16) | (entry[2] << 8) | entry[3];
    // Stops at the end of the file, so a table near the end adds fewer than 64 positions.
    for (std::size_t at = offset; at < offset + 64 && at < good.size(); ++at) places.push_back(at);
  }
  std::uint32_t random = 12345;
  // A fixed-seed linear congruential generator, so every run damages the same bytes and a failing
  // round can be reproduced.
  const auto next = [&random] { return random = random * 1103515245u + 12345u; };
  int read = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<std::uint8_t> damaged = good;
    for (int change = 0; change < 3; ++change) {
      // Three positions per round; each new value comes from bits 16 to 23 of a fresh draw.
      damaged[places[next() % places.size()]] = static_cast<std::uint8_t>(next() >> 16);
    }
    try {
      const TTrueTypeFont font(std::move(damaged));
      std::vector<std::uint16_t> glyphs{0};
      // Looks up glyphs for characters of several scripts, then reads an advance for each and
      // makes a subset, so that every reading path runs on the damaged tables.
      for (const char32_t c : std::u32string(U"Aé\u00B7Ж0")) glyphs.push_back(font.GlyphFor(c));
      // Also tries the highest glyph index that the damaged font reports.
      glyphs.push_back(static_cast<std::uint16_t>(font.GlyphCount() - 1));
      for (const std::uint16_t glyph : glyphs) static_cast<void>(font.Advance(glyph));
      static_cast<void>(font.Subset(glyphs));
      ++read;
    } catch (const EPdfInvalidValue&) {
    }
  }
  // At least one damaged font must be read in full, so that the test is not passed by refusals
  // alone.
  EXPECT_GT(read, 0);
}

TEST(TrueTypeFonts, ASubsetHoldsTheGlyphsAskedForWithTheirComponentsAndWidths) {
  const auto dejavu = Font(kDejaVu);
  // é and Å are composites in DejaVu Sans: their parts come along.
  const std::vector<std::uint16_t> asked{0, dejavu->GlyphFor(U'A'), dejavu->GlyphFor(U'é'), dejavu->GlyphFor(U'Å'),
                                         dejavu->GlyphFor(U'A')};
  // A copy, because Subset appends the components of composite glyphs to the vector it is given.
  std::vector<std::uint16_t> glyphs = asked;
  const std::vector<std::uint8_t> subset = dejavu->Subset(glyphs);
  ASSERT_GT(glyphs.size(), asked.size()) << "the composites' components are appended";
  EXPECT_TRUE(std::equal(asked.begin(), asked.end(), glyphs.begin()));
  // A bound on the subset's size, which a copy of the whole font would exceed.
  EXPECT_LT(subset.size(), 20000u);
  // A complete TrueType file must add up to the fixed sum that the format sets through head's
  // checkSumAdjustment; this checks that the subset sets that field.
  EXPECT_EQ(WholeFileChecksum(subset), 0xB1B0AFBAu);

  const TTrueTypeFont read{std::vector<std::uint8_t>(subset)};  // our reader takes it back
  // Glyph i of the subset is glyphs[i], so the repeated A takes two slots and the count equals the
  // vector's length, components included.
  EXPECT_EQ(read.GlyphCount(), glyphs.size());
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    EXPECT_EQ(read.Advance(static_cast<std::uint16_t>(i)), dejavu->Advance(glyphs[i])) << i;
  }
}

// Page sides are written as integers when whole and with two decimals otherwise.
TEST(PageSizes, WholeSidesAreIntegersOthersRealsAndBackAgain) {
  TPdfDocument document(false, 1252, false);
  TPdfPage* const page = document.AddPage();
  // 595.2756 by 841.8898 is written as 595.28 by 841.89.
  page->SetPageSize(595.2756, 841.8898);
  std::string text;
  {
    THeapMemoryStream memory;
    TPdfWrite writer(memory, 1252);
    page->MediaBox().WriteValueTo(writer);
    // Flushes the writer before its contents are read as a string.
    writer.Flush();
    text = writer.ContentsAsString();
  }
  EXPECT_EQ(text, "[0 0 595.28 841.89 ]");
  // Each later call replaces only its own side, so the last height, 240, is whole and both sides
  // are written as integers.
  page->SetPageWidth(320);
  page->SetPageSize(320, 240.5);
  page->SetPageHeight(240);
  THeapMemoryStream memory;
  TPdfWrite writer(memory, 1252);
  page->MediaBox().WriteValueTo(writer);
  EXPECT_EQ(writer.ContentsAsString(), "[0 0 320 240 ]");
}

// A document of one page showing `lines`, one a line, each character in the first
// of `fonts` that has it.
std::string DocumentWithText(const std::vector<std::shared_ptr<const TTrueTypeFont>>& fonts,
                             const std::vector<std::u32string>& lines) {
  TPdfDocument document(false, 1252, false);
  // 20 points of height per line plus 60 of margin: four lines give a page 140 high.
  document.AddPage()->SetPageSize(400, 60.0 + 20 * lines.size());
  std::vector<TPdfEmbeddedFont*> embedded(fonts.size(), nullptr);
  TPdfCanvas& canvas = *document.Canvas();
  double y = 40.0 + 20 * lines.size();
  for (const std::u32string& line : lines) {
    canvas.BeginText(20, y);
    for (const char32_t c : line) {
      std::size_t which = 0;
      while (which + 1 < fonts.size() && fonts[which]->GlyphFor(c) == 0) ++which;
      // A font is embedded only on its first use, so fonts that are never used stay out of the
      // file.
      if (embedded[which] == nullptr) embedded[which] = document.AddFont(fonts[which]);
      // Shows each character on its own at 12 points, so switching fonts inside a line needs no
      // extra step.
      canvas.ShowText(*embedded[which], 12, std::u32string(1, c));
    }
    canvas.EndText();
    y -= 20;
  }
  return test::SaveToString(document);
}

// Two code points the font draws with the same glyph.
std::pair<char32_t, char32_t> SharedGlyph(const TTrueTypeFont& font) {
  // Holds, for each glyph, the first code point seen with it; 0 means not seen yet.
  std::vector<char32_t> first(font.GlyphCount(), 0);
  // Scans from U+0021 up to U+31FF and returns the first two code points that share a glyph, or
  // {0, 0} if no two do.
  for (char32_t c = 0x21; c < 0x3200; ++c) {
    const std::uint16_t glyph = font.GlyphFor(c);
    if (glyph == 0) continue;
    if (first[glyph] != 0) return {first[glyph], c};
    first[glyph] = c;
  }
  return {0, 0};
}

std::string Utf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) {
    // Standard UTF-8: U+00B7 becomes C2 B7, and U+6F22 becomes E6 BC A2.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

TEST(EmbeddedFonts, TextComesBackAsDrawnFromPopplerAndMuPdf) {
  const auto dejavu = Font(kDejaVu);
  const auto droid = Font(kDroid);
  // Droid Sans Fallback draws some Hangul letters, leading and trailing, with one glyph.
  const auto [one, other] = SharedGlyph(*droid);
  // The last line needs two characters that map to one glyph, so the ToUnicode map must keep both
  // apart.
  ASSERT_NE(one, 0U) << "Droid Sans Fallback draws some characters with one glyph";
  const std::vector<std::u32string> lines = {U"walk.gif \u00B7 3 / 40 \u00B7 0.30 s", U"Ωμέγα Жёлудь Ærø",
                                             U"漢字かなㄱ.gif", std::u32string{one, other}};
  test_support::TTempFolder folder;
  const std::string path = folder.File("text.pdf");
  // Glyph numbers are never negative, so a sum of 0 means DejaVu Sans has neither character and
  // both fall back to Droid Sans Fallback.
  ASSERT_EQ(dejavu->GlyphFor(one) + dejavu->GlyphFor(other), 0) << "both are drawn with Droid Sans Fallback";
  test::WriteFile(path, DocumentWithText({dejavu, droid}, lines));

  std::string report;
  // qpdf checks the file's structure and puts what it found into the report.
  EXPECT_TRUE(test_support::QpdfCheckClean(path, &report)) << report;
  std::string expected;
  for (const std::u32string& line : lines) expected += Utf8(line) + "\n";
  std::string poppler;
  // pdftotext from poppler writes the page's text to standard output, keeping the layout.
  ASSERT_EQ(test_support::RunProgram({"pdftotext", "-layout", path, "-"}, &poppler), 0) << poppler;
  // pdftotext ends the page with a form feed and lays lines out with spaces.
  std::string mupdf;
  // mutool draw with the txt format writes the page's text to standard output.
  ASSERT_EQ(test_support::RunProgram({"mutool", "draw", "-q", "-F", "txt", "-o", "-", path}, &mupdf), 0) << mupdf;
  for (const std::u32string& line : lines) {
    // Searches for each line as a substring, because both tools add spacing and page breaks around
    // the lines.
    EXPECT_NE(poppler.find(Utf8(line)), std::string::npos) << "pdftotext: " << poppler;
    EXPECT_NE(mupdf.find(Utf8(line)), std::string::npos) << "mutool: " << mupdf;
  }

  std::string fonts;
  ASSERT_EQ(test_support::RunProgram({"pdffonts", path}, &fonts), 0);
  EXPECT_NE(fonts.find("+DejaVuSans"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("+DroidSansFallback"), std::string::npos) << fonts;
  // pdffonts prints two heading lines and one line per font, so four lines mean exactly the two
  // fonts.
  EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n'), 4) << fonts;
  // Embedded, subset, with a ToUnicode map: three "yes" on each font's line.
  EXPECT_EQ(std::regex_search(fonts, std::regex("CID TrueType +Identity-H +yes yes yes.*\n.*yes yes yes")), true)
      << fonts;
}

TEST(EmbeddedFonts, WidthsAndCidSetAgreeWithTheEmbeddedProgram) {
  const auto dejavu = Font(kDejaVu);
  const std::u32string text = U"Hello, Ärger 12:30 \u00B7 é";
  const std::string pdf = DocumentWithText({dejavu}, {text});
  // Goes through every object and picks out the CID font and its descriptor by their contents.
  const std::vector<int> numbers = test_support::ObjectNumbers(pdf);
  int program = 0;
  int cidSet = 0;
  std::string widths;
  for (const int number : numbers) {
    const std::string value = test_support::ObjectValue(pdf, number);
    if (value.find("/Subtype /CIDFontType2") != std::string::npos) {
      // The widths array starts at CID 1 in one run; 7 is the length of "/W [1 [".
      const std::size_t w = value.find("/W [1 [");
      ASSERT_NE(w, std::string::npos) << value;
      // Takes the widths between the opening bracket of the run and the first ']' after it.
      widths = value.substr(w + 7, value.find(']', w) - w - 7);
      EXPECT_NE(value.find("/CIDToGIDMap /Identity"), std::string::npos);
      EXPECT_NE(value.find("/Registry (Adobe)"), std::string::npos);
      EXPECT_NE(value.find("/Ordering (Identity)"), std::string::npos);
    }
    if (value.find("/Type /FontDescriptor") != std::string::npos) {
      EXPECT_TRUE(std::regex_search(value, std::regex("/FontName /[A-Z]{6}\\+DejaVuSans"))) << value;
      // Reads the reference's object number after "/FontFile2 " (11 characters); stoi stops at the
      // space before the generation number.
      program = std::stoi(value.substr(value.find("/FontFile2 ") + 11));
      // The same for the CIDSet's object number; 8 is the length of "/CIDSet ".
      cidSet = std::stoi(value.substr(value.find("/CIDSet ") + 8));
    }
  }
  ASSERT_NE(program, 0);
  ASSERT_NE(cidSet, 0);
  const std::string programBytes = test_support::StreamData(pdf, program);
  // Length1 must be the length of the font program as decoded.
  EXPECT_NE(test_support::ObjectValue(pdf, program).find("/Length1 " + std::to_string(programBytes.size())),
            std::string::npos);
  // The embedded subset is read back as a font, so its own advances and glyph count can be
  // compared with the dictionaries.
  const TTrueTypeFont embedded(std::vector<std::uint8_t>(programBytes.begin(), programBytes.end()));
  // One code a distinct character, from 1, in the order of first use.
  std::u32string distinct;
  for (const char32_t c : text) {
    // The text repeats characters such as l and the space, and a repeated character has no code of
    // its own.
    if (distinct.find(c) == std::u32string::npos) distinct += c;
  }
  std::vector<double> written;
  for (std::size_t at = 0; at < widths.size();) {
    std::size_t used = 0;
    // stod reports how many characters it used, which moves the cursor past each number.
    written.push_back(std::stod(widths.substr(at), &used));
    at += used;
    while (at < widths.size() && widths[at] == ' ') ++at;
  }
  ASSERT_EQ(written.size(), distinct.size()) << widths;
  for (std::size_t code = 1; code <= distinct.size(); ++code) {
    // A width is the advance scaled to 1000 units per em: 1303 of 2048 units gives 636.23.
    const double expected = embedded.Advance(static_cast<std::uint16_t>(code)) * 1000.0 / embedded.UnitsPerEm();
    EXPECT_NEAR(written[code - 1], expected, 0.005) << code;
    // With an Identity CIDToGIDMap, code n is glyph n of the subset, and it must keep the advance
    // of the glyph it came from in the full font.
    EXPECT_EQ(embedded.Advance(static_cast<std::uint16_t>(code)), dejavu->Advance(dejavu->GlyphFor(distinct[code - 1])));
  }
  // The CIDSet marks every glyph of the program, from the high bit of its first byte.
  const std::string bits = test_support::StreamData(pdf, cidSet);
  // One bit per glyph, rounded up to whole bytes.
  ASSERT_EQ(bits.size(), (embedded.GlyphCount() + 7u) / 8);
  for (std::size_t code = 0; code < bits.size() * 8; ++code) {
    // Code 9 is bit 6 of byte 1, the 0x40 bit; bits past the glyph count must be clear.
    const bool set = (static_cast<unsigned char>(bits[code / 8]) >> (7 - code % 8)) & 1;
    EXPECT_EQ(set, code < embedded.GlyphCount()) << code;
  }
}

// Covers a ShowText call before any page exists, the order of codes, and a repeated Tf when only
// the size changes.
TEST(EmbeddedFonts, ShowTextWritesTheTextBlockAndEntersTheFontOnce) {
  TPdfDocument document(false, 1252, false);
  TPdfEmbeddedFont* const font = document.AddFont(Font(kDejaVu));
  // The first font added gets the resource name F0.
  EXPECT_EQ(font->ResourceName(), "F0");
  TPdfCanvas& canvas = *document.Canvas();
  // Without a page the canvas has nothing to draw on, so ShowText throws.
  EXPECT_THROW(canvas.ShowText(*font, 8, U"x"), EPdfInvalidValue);
  document.AddPage();
  canvas.BeginText(10.5, 20);
  canvas.SetFillRgb(0, 0, 0);
  canvas.ShowText(*font, 8, U"ab");
  canvas.ShowText(*font, 7.5, U"ba");
  canvas.EndText();
  EXPECT_EQ(canvas.Contents()->Writer().ContentsAsString(),
            "BT\n10.5 20 Td\n0 0 0 rg\n/F0 8 Tf\n<00010002> Tj\n/F0 7.5 Tf\n<00020001> Tj\nET\n");
  // The page's Font resources hold one entry, whatever the number of ShowText calls.
  EXPECT_EQ(document.Canvas()->Page()->ResourceDictionary("Font")->ElementCount(), 1);
  EXPECT_EQ(font->Characters(), (std::vector<char32_t>{U'a', U'b'}));
}

}  // namespace
}  // namespace tarnwell::pdf
