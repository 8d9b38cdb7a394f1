// The code-page layer: locale names, lead bytes, and conversions.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/codepage.h"

namespace tarnwell::platform {
namespace {

// One row of the locale table: a locale name as setlocale could report it, and the code page
// CodePageForLocaleName must give for it.
struct LocaleCase {
  const char* name;
  std::uint32_t codePage;
};
class LocaleNames : public testing::TestWithParam<LocaleCase> {};
// The name is streamed into the failure message because the suite names its rows only by index, so
// a failing row would otherwise be hard to find.
TEST_P(LocaleNames, MapToWindowsCodePage) {
  EXPECT_EQ(CodePageForLocaleName(GetParam().name), GetParam().codePage) << GetParam().name;
}
// The rows pin the mapping rules. C, POSIX and every UTF-8 charset give 65001, in either spelling
// and with or without an @modifier. Aliases of one charset share a page, as SJIS and SHIFT_JIS
// both give 932. A name with no charset, an unknown charset or the empty string falls back to
// 1252.
INSTANTIATE_TEST_SUITE_P(
    Table, LocaleNames,
    testing::Values(LocaleCase{"C", 65001}, LocaleCase{"POSIX", 65001}, LocaleCase{"C.UTF-8", 65001},
                    LocaleCase{"C.utf8", 65001}, LocaleCase{"de_DE.UTF-8", 65001},
                    LocaleCase{"de_DE.utf8@euro", 65001}, LocaleCase{"ru_RU.CP1251", 1251},
                    LocaleCase{"ru_RU.windows-1251", 1251}, LocaleCase{"ja_JP.SJIS", 932},
                    LocaleCase{"ja_JP.SHIFT_JIS", 932}, LocaleCase{"zh_CN.GBK", 936},
                    LocaleCase{"zh_CN.gb2312", 936}, LocaleCase{"ko_KR.CP949", 949},
                    LocaleCase{"ko_KR.EUC-KR", 949}, LocaleCase{"zh_TW.BIG5", 950},
                    LocaleCase{"de_DE.ISO-8859-1", 28591}, LocaleCase{"pl_PL.ISO8859-2", 28592},
                    LocaleCase{"et_EE.ISO-8859-15", 28605}, LocaleCase{"ru_RU.KOI8-R", 20866},
                    LocaleCase{"en_US", 1252}, LocaleCase{"xx_XX.NOSUCHSET", 1252}, LocaleCase{"", 1252}));

// Each single-byte page is checked over all 256 byte values for a lead byte; ASSERT stops at the
// first hit so one wrong page does not fill the log.
TEST(CodePages, MultiByteAndLeadBytes) {
  for (const std::uint32_t page : {932u, 936u, 949u, 950u, 65001u}) EXPECT_TRUE(IsMultiByteCodePage(page)) << page;
  for (const std::uint32_t page : {1252u, 1251u, 28591u}) {
    EXPECT_FALSE(IsMultiByteCodePage(page)) << page;
    for (int b = 0; b < 256; ++b) ASSERT_FALSE(IsDBCSLeadByte(page, static_cast<std::uint8_t>(b)));
  }
  // Spot checks at the edges of the lead-byte ranges. For 932, 0x81 and 0x9F are inside, 0xA0 just
  // outside, 0xE0 inside again and 0xFD outside. For 936, 0x80 is outside and 0xFE inside.
  EXPECT_TRUE(IsDBCSLeadByte(932, 0x81));
  EXPECT_TRUE(IsDBCSLeadByte(932, 0x9F));
  EXPECT_FALSE(IsDBCSLeadByte(932, 0xA0));  // half-width katakana: one byte
  EXPECT_TRUE(IsDBCSLeadByte(932, 0xE0));
  EXPECT_FALSE(IsDBCSLeadByte(932, 0xFD));
  EXPECT_FALSE(IsDBCSLeadByte(936, 0x80));
  EXPECT_TRUE(IsDBCSLeadByte(936, 0xFE));
  // For 65001, every byte from 0x80 up counts as a lead byte, so only ASCII bytes are taken as
  // complete on their own.
  EXPECT_FALSE(IsDBCSLeadByte(65001, 0x7F));
  EXPECT_TRUE(IsDBCSLeadByte(65001, 0x80));
  EXPECT_TRUE(IsDBCSLeadByte(65001, 0xFF));
}

// The name becomes the test's name through the suite's name generator, so it must be a unique
// identifier.
struct ConversionCase {
  const char* name;
  std::uint32_t codePage;
  std::string bytes;
  std::u16string units;
};
class Conversions : public testing::TestWithParam<ConversionCase> {};
// The UTF-8 expectation is derived from the UTF-16 one through Utf16ToUtf8, so each row states its
// text once and both conversions must agree on it.
TEST_P(Conversions, ToUtf16AndUtf8) {
  const ConversionCase& c = GetParam();
  EXPECT_EQ(ToUtf16(c.bytes, c.codePage), c.units);
  EXPECT_EQ(ToUtf8(c.bytes, c.codePage), Utf16ToUtf8(c.units));
}
// Cp1252High shows that 1252 bytes with no character of their own, such as 0x81 or 0x9D, come out
// as the unit of the same number rather than U+FFFD. Cp932CutLead shows that a lead byte with no
// trail byte at the end gives one U+FFFD. In Utf8Invalid, the six bytes after "(" give six
// replacement units, one per byte.
INSTANTIATE_TEST_SUITE_P(
    Table, Conversions,
    testing::Values(
        ConversionCase{"Cp1252High", 1252, "\x80\x81\x8D\x8F\x90\x9D\x9F\xA0\xFF",
                       u"\u20AC\u0081\u008D\u008F\u0090\u009D\u0178\u00A0\u00FF"},
        ConversionCase{"Cp1252Ascii", 1252, "Az~", u"Az~"},
        ConversionCase{"Cp932", 932, "\x93\xFA\x96\x7B" "A", u"\u65E5\u672CA"},
        ConversionCase{"Cp932CutLead", 932, "A\x93", u"A\uFFFD"},
        ConversionCase{"Cp936", 936, "\xD6\xD0", u"\u4E2D"},
        ConversionCase{"Cp949", 949, "\xC7\xD1", u"\uD55C"},
        ConversionCase{"Cp950", 950, "\xA4\xA4", u"\u4E2D"},
        ConversionCase{"Cp1251", 1251, "\xC0\xFF", u"\u0410\u044F"},
        ConversionCase{"Iso8859_1", 28591, "\xE9", u"\u00E9"},
        ConversionCase{"Utf8", 65001, "\xC3\xA9\xE6\x97\xA5", u"\u00E9\u65E5"},
        ConversionCase{"Utf8Astral", 65001, "\xF0\x9F\x98\x80", u"\U0001F600"},
        ConversionCase{"Utf8Invalid", 65001, "a\xFF\xC3(\xE0\x80\x80\xED\xA0\x80", u"a\uFFFD\uFFFD(\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

// Typed text into a code page: what fits keeps its bytes, anything else becomes one
// "?" per character.
struct FromUtf16Case {
  const char* name;
  std::uint32_t code_page;
  std::u16string units;
  std::string bytes;
};
class FromUtf16Conversions : public testing::TestWithParam<FromUtf16Case> {};
// Only FromUtf16 is checked here; the rows give the exact bytes expected for the page.
TEST_P(FromUtf16Conversions, GiveTheCodePagesBytes) {
  const FromUtf16Case& c = GetParam();
  EXPECT_EQ(FromUtf16(c.units, c.code_page), c.bytes);
}
// Cp1252Unmappable turns two ideographs, one astral character (two UTF-16 units) and one lone
// surrogate into four "?", so a surrogate pair counts as one character and a lone surrogate still
// gives a "?".
INSTANTIATE_TEST_SUITE_P(
    Table, FromUtf16Conversions,
    testing::Values(
        FromUtf16Case{"Cp1252", 1252, u"Gr\u00FC\u00DFe \u20AC\u0178\u0081", "Gr\xFC\xDF" "e \x80\x9F\x81"},
        FromUtf16Case{"Cp1252Unmappable", 1252, u"a\u6F22\u5B57\U0001F600\xD800" u"b", "a????b"},
        FromUtf16Case{"Cp932", 932, u"\u65E5\u672CA\u00DF", "\x93\xFA\x96\x7B" "A?"},
        FromUtf16Case{"Cp1251", 1251, u"\u0410\u044F\u20AC\u6F22", "\xC0\xFF\x88?"},
        FromUtf16Case{"Utf8", 65001, u"Gr\u00FC\u00DFe \u20AC \u6F22\u5B57",
                      "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xE6\xBC\xA2\xE5\xAD\x97"}),
    [](const testing::TestParamInfo<FromUtf16Case>& info) { return std::string(info.param.name); });

// The current LC_CTYPE name is copied into a std::string because a later setlocale call may
// overwrite the buffer it points into. At the end, the locale is restored and InitAnsiCodePage is
// run again so later tests see the page of the original locale.
TEST(CodePages, AnsiCodePageFollowsTheLocale) {
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C");
  InitAnsiCodePage();
  EXPECT_EQ(AnsiCodePage(), 65001u);
  // POSIX is checked only when setlocale accepts it, since a failed setlocale leaves the locale
  // unchanged and the check would prove nothing.
  if (std::setlocale(LC_CTYPE, "POSIX") != nullptr) {
    InitAnsiCodePage();
    EXPECT_EQ(AnsiCodePage(), 65001u);
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  InitAnsiCodePage();
}

}  // namespace
}  // namespace tarnwell::platform
