// Caption texts: the numbers and times, names read as UTF-8, the scripts set left to
// right, and the file's number in place of a name the fonts cannot draw.
#include "jobs/captions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pdf/document.h"
#include "pdf/truetype.h"
#include "pdf_inspect.h"

namespace tarnwell::jobs {
namespace {

// StartTime is in milliseconds and is shown in seconds to two places, so 300 gives 0.30 s and
// 123450 gives 123.45 s; the third and fourth fields show as "3 / 40".
TEST(CaptionTexts, NameNumberCountAndTimeInSecondsWithTwoDecimals) {
  TFrameCaption caption{"/x/walk.gif", 2, 3, 40, 300};
  EXPECT_EQ(CaptionText(caption, U"walk.gif"), U"walk.gif \u00B7 3 / 40 \u00B7 0.30 s");
  caption.StartTime = 0;
  EXPECT_EQ(CaptionText(caption, U"a"), U"a \u00B7 3 / 40 \u00B7 0.00 s");
  caption.StartTime = 123450;
  EXPECT_EQ(CaptionText(caption, U"a"), U"a \u00B7 3 / 40 \u00B7 123.45 s");
  caption.StartTime = 1005;  // rounds to hundredths
  // 1005 ms is 1.005 s, which is shown as 1.01.
  EXPECT_EQ(CaptionText(caption, U"a"), U"a \u00B7 3 / 40 \u00B7 1.01 s");
  caption.StartTime.reset();  // a file that does not time its frames
  // With no start time, both the time and the separator before it are left out.
  EXPECT_EQ(CaptionText(caption, U"a"), U"a \u00B7 3 / 40");
}

// DecodeUtf8 gives no value for malformed input rather than replacing bad bytes, while an empty
// string decodes to an empty text.
TEST(CaptionTexts, Utf8IsReadStrictly) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80"), std::u32string(U"a\u00E9\u6F22\U0001F600"));
  EXPECT_EQ(DecodeUtf8(""), std::u32string());
  // Each input is refused as a whole, even one that starts with a valid letter.
  for (const char* bad : {"\xFF", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\x80"}) {
    EXPECT_FALSE(DecodeUtf8(bad).has_value()) << bad;
  }
}

// Only letters set one glyph after another from left to right pass, including kana, Hangul
// syllables, full-width forms and a supplementary-plane ideograph; right-to-left letters,
// combining marks, direction controls, a tab and an emoji are refused.
TEST(CaptionTexts, OnlyScriptsWrittenLeftToRightOneGlyphAfterTheOther) {
  for (const char32_t c : {U'A', U'é', U'Ω', U'Ж', U'Ա', U'ა', U'漢', U'か', U'カ', U'한', U'ㄱ', U'\u00B7', U'€', U'Ａ',
                           U'\U00020000'}) {
    EXPECT_TRUE(SetLeftToRight(c)) << static_cast<unsigned>(c);
  }
  for (const char32_t c : {U'\u05D0', U'\u0627', U'\u0915', U'\u0E01', U'\u1100', U'\u0301', U'\u200F', U'\u202E',
                           U'\t', U'\U0001F600'}) {
    EXPECT_FALSE(SetLeftToRight(c)) << static_cast<unsigned>(c);
  }
}

TEST(CaptionTexts, ANameTheFontsCannotDrawBecomesTheFilesNumber) {
  // The font is read from a fixed system path, so the test needs DejaVu Sans installed there.
  const std::string bytes = test_support::ReadFileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  const TCaptionFonts dejavuOnly({std::make_shared<const pdf::TTrueTypeFont>(
      std::vector<std::uint8_t>(bytes.begin(), bytes.end()))});
  EXPECT_TRUE(dejavuOnly.Usable());
  EXPECT_FALSE(TCaptionFonts(std::vector<std::shared_ptr<const pdf::TTrueTypeFont>>{}).Usable());
  // CanDraw checks every character of the name, extension included.
  EXPECT_TRUE(dejavuOnly.CanDraw(U"Ωμέγα Жук.gif"));
  EXPECT_FALSE(dejavuOnly.CanDraw(U"漢字.gif")) << "DejaVu Sans has no Han";
  EXPECT_FALSE(dejavuOnly.CanDraw(U"\u05E9\u05DC\u05D5\u05DD.gif")) << "Hebrew is written right to left";

  pdf::TPdfDocument document(false, 1252, false);
  const TCaptionWriter writer(document, dejavuOnly);
  const struct {
    std::string Path;
    std::u32string Shown;
  } cases[] = {
      {"/x/Жук.gif", U"Жук.gif \u00B7 1 / 2 \u00B7 0.00 s"},
      {"relative name.gif", U"relative name.gif \u00B7 1 / 2 \u00B7 0.00 s"},
      {"/x/漢字.gif", U"File 7 \u00B7 1 / 2 \u00B7 0.00 s"},
      {"/x/bad\xFF.gif", U"File 7 \u00B7 1 / 2 \u00B7 0.00 s"},
      {"/x/", U"File 7 \u00B7 1 / 2 \u00B7 0.00 s"},
  };
  // Only the part after the last slash is shown, and a path without a slash is shown whole; an
  // empty, invalid-UTF-8 or undrawable name becomes "File" and the second field, 7.
  for (const auto& c : cases) {
    EXPECT_EQ(writer.TextOf(TFrameCaption{c.Path, 7, 1, 2, 0}), c.Shown) << c.Path;
  }
}

}  // namespace
}  // namespace tarnwell::jobs
