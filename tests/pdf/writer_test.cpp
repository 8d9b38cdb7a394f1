// The output writer: buffering, positions, and the exact text of every value kind.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <string>
#include <vector>

#include "pdf/errors.h"
#include "pdf/streams.h"
#include "pdf/writer.h"

namespace tarnwell::pdf {
namespace {

// A memory target that also records the size of every Write, to see flush points.
class RecordingStream final : public TOutputStream {
 public:
  // Each call's size is kept apart from the bytes, so a test can see exactly where the writer
  // flushed and in what pieces.
  void Write(const void* data, std::size_t count) override {
    writes.push_back(count);
    bytes.append(static_cast<const char*>(data), count);
  }
  // The position counts every byte held, including bytes placed in the string before the writer
  // was made.
  std::uint64_t Position() const override { return bytes.size(); }
  std::string bytes;
  std::vector<std::size_t> writes;
};

// The text one writer operation produces on a fresh writer.
template <typename Op>
std::string Written(Op op, std::uint32_t codePage = 1252) {
  THeapMemoryStream target;
  TPdfWrite writer(target, codePage);
  op(writer);
  // Without this flush, short outputs would stay in the writer's buffer and the read below would
  // return nothing.
  writer.Flush();
  return target.ReadFromStart(target.Size());
}

TEST(WriterBuffer, ThousandCharsFlushAt511AndKeepOrder) {
  RecordingStream target;
  TPdfWrite writer(target, 1252);
  for (int i = 0; i < 511; ++i) writer.AppendChar(static_cast<char>('a' + i % 26));
  EXPECT_TRUE(target.bytes.empty());
  writer.AppendChar(static_cast<char>('a' + 511 % 26));  // the 512th call
  // The 512th call first writes the 511 pending characters as one piece; its own character stays
  // pending.
  EXPECT_EQ(target.bytes.size(), 511u);
  for (int i = 512; i < 1000; ++i) writer.AppendChar(static_cast<char>('a' + i % 26));
  // The position counts bytes still in the buffer, so it reads 1000 before the flush has sent them
  // all.
  EXPECT_EQ(writer.OutputPosition(), 1000u);
  writer.Flush();
  ASSERT_EQ(target.bytes.size(), 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(target.bytes[static_cast<std::size_t>(i)], 'a' + i % 26) << i;
}

TEST(WriterBuffer, LongTextGoesStraightToTargetAfterPendingBytes) {
  RecordingStream target;
  TPdfWrite writer(target, 1252);
  writer.AppendText(std::string(100, 'p'));
  const std::string block(600, 'L');
  writer.AppendText(block);
  EXPECT_EQ(writer.OutputPosition(), 700u);
  // The 100 pending bytes go out first as their own write, then the 600-byte text goes out whole
  // in one write instead of through the buffer.
  EXPECT_EQ(target.writes, (std::vector<std::size_t>{100, 600}));
  EXPECT_EQ(target.bytes, std::string(100, 'p') + block);
}

TEST(WriterBuffer, OutputPositionStartsAtTargetPositionAndEqualsItAfterFlush) {
  RecordingStream target;
  target.bytes = "already";
  TPdfWrite writer(target, 1252);
  writer.AppendInteger(12345).AppendText("abc");
  // The writer starts at the target's position 7; "12345" adds 5 and "abc" adds 3, giving 15.
  EXPECT_EQ(writer.OutputPosition(), 7u + 8u);
  writer.Flush();
  EXPECT_EQ(writer.OutputPosition(), target.Position());
}

TEST(WriterBuffer, UnicodeHexNearFullBufferWritesEveryUnitInOrder) {
  RecordingStream target;
  TPdfWrite writer(target, 1252);
  writer.AppendText(std::string(509, '.'));
  std::u16string units;
  for (int i = 0; i < 300; ++i) units += static_cast<char16_t>(0x4E00 + i);
  writer.AppendUnicodeHex(units.data(), units.size());
  writer.Flush();
  // Each of the 300 units becomes four hex digits, so 1200 bytes follow the 509 dots.
  ASSERT_EQ(target.bytes.size(), 509u + 1200u);
  std::string expected;
  static const char* kHex = "0123456789ABCDEF";
  for (const char16_t u : units) {
    for (int shift = 12; shift >= 0; shift -= 4) expected += kHex[(u >> shift) & 0xF];
  }
  EXPECT_EQ(target.bytes.substr(509), expected);
  // No write may exceed 511 bytes, even when a unit's four digits start just below the buffer's
  // limit.
  for (const std::size_t w : target.writes) EXPECT_LE(w, 511u);
}

TEST(WriterBuffer, PerCharacterOperationsFlushAtMark507) {
  RecordingStream target;
  TPdfWrite writer(target, 1252);
  writer.AppendText(std::string(506, 'x'));
  writer.AppendEscapedText("()");  // 506 < 507: "\(" fits; then 508 >= 507 flushes
  EXPECT_EQ(target.writes, (std::vector<std::size_t>{508}));
  // 508 bytes have gone out and the escaped ")" is still pending, so the position is 510.
  EXPECT_EQ(writer.OutputPosition(), 510u);

  // Pixels: with 501 pending, pixels go in at 501 and 504; at 507 the buffer flushes,
  // and so every 169 pixels after that.
  RecordingStream pixels_target;
  TPdfWrite pixel_writer(pixels_target, 1252);
  pixel_writer.AppendText(std::string(501, 'x'));
  std::vector<std::uint8_t> pixels(3 * 400);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i);
  pixel_writer.AppendBgrAsRgb(pixels.data(), 3, 400);
  // The three flushes carry 2 + 169 + 169 = 340 pixels; the last 60 pixels, 180 bytes, stay
  // pending until the flush below.
  EXPECT_EQ(pixels_target.writes, (std::vector<std::size_t>{507, 507, 507}));
  pixel_writer.Flush();
  ASSERT_EQ(pixels_target.bytes.size(), 501u + 1200u);
  for (std::size_t i = 0; i < 400; ++i) {
    // Blue and red trade places: the first output byte is the input's third, and the third output
    // byte is the input's first.
    ASSERT_EQ(static_cast<std::uint8_t>(pixels_target.bytes[501 + 3 * i]), pixels[3 * i + 2]) << i;
    ASSERT_EQ(static_cast<std::uint8_t>(pixels_target.bytes[501 + 3 * i + 2]), pixels[3 * i]) << i;
  }
}

TEST(WriterPositions, OffsetsPastFourGiBStayExact) {
  TCountingStream target;
  TPdfWrite writer(target, 1252);
  const std::string block(1 << 20, 'z');
  for (int i = 0; i < 4097; ++i) writer.AppendBytes(block.data(), block.size());
  // 4097 MiB is 4,296,015,872 bytes, one MiB past 2^32, so a 32-bit position would wrap here.
  const std::uint64_t expected = 4097ull << 20;
  EXPECT_EQ(writer.OutputPosition(), expected);
  writer.AppendChar('x').Flush();
  EXPECT_EQ(target.Position(), expected + 1);
}

struct PaddedCase {
  std::int64_t value;
  int width;
  const char* text;
};
class AppendPaddedTest : public testing::TestWithParam<PaddedCase> {};
TEST_P(AppendPaddedTest, Text) {
  const PaddedCase c = GetParam();
  EXPECT_EQ(Written([&](TPdfWrite& w) { w.AppendPadded(c.value, c.width); }), c.text);
}
// The table fixes the rules: zeros pad on the left up to the width and a space follows, a negative
// value gives all zeros, a value too wide keeps only its last digits (123456 at width 3 gives
// 456), and values above 2^31 print whole.
INSTANTIATE_TEST_SUITE_P(Table, AppendPaddedTest,
                         testing::Values(PaddedCase{1234, 10, "0000001234 "}, PaddedCase{-5, 10, "0000000000 "},
                                         PaddedCase{65535, 5, "65535 "}, PaddedCase{123456, 3, "456 "},
                                         PaddedCase{3221225481LL, 10, "3221225481 "}));

TEST(WriterIntegers, Text) {
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AppendIntegerSpace(0); }), "0 ");
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AppendInteger(-2147483648LL); }), "-2147483648");
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AppendInteger(2147483647); }), "2147483647");
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AppendInteger(9); }), "9");
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AppendInteger(100); }), "100");
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AppendInteger(5000000000LL); }), "5000000000");
}

struct RealCase {
  double value;
  const char* real;
  const char* real_space;
};
// Registered a second time with LC_ALL=de_DE.UTF-8 (see CMakeLists.txt): the point
// must stay "." whatever the locale's decimal separator.
class RealTest : public testing::TestWithParam<RealCase> {};
TEST_P(RealTest, TextIgnoresLocale) {
  const RealCase c = GetParam();
  EXPECT_EQ(Written([&](TPdfWrite& w) { w.AppendReal(c.value); }), c.real);
  EXPECT_EQ(Written([&](TPdfWrite& w) { w.AppendRealSpace(c.value); }), c.real_space);
}
INSTANTIATE_TEST_SUITE_P(
    Table, RealTest,
    testing::Values(RealCase{640, "640", "640 "}, RealCase{1.5, "1.5", "1.5 "}, RealCase{2.25, "2.25", "2.25 "},
                    RealCase{-3, "-3", "-3 "}, RealCase{100.1, "100.1", "100.1 "}, RealCase{0.004, "0", "0 "},
                    RealCase{612, "612", "612 "}, RealCase{100.5, "100.5", "100.5 "},
                    RealCase{0.5, "0.5", "0.5 "}, RealCase{0.999, "1", "1 "}, RealCase{-0.25, "-0.25", "-0.25 "}));

TEST(WriterReals, NegativeBelowHundredthIsZeroSpace) {
  // -0.004 rounds to zero and must print without a minus sign.
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AppendRealSpace(-0.004); }), "0 ");
}

TEST(WriterEscapes, TextAndNames) {
  // A CR LF pair becomes one \n, parentheses, backslash, \b, \t and \f get a backslash, other
  // bytes such as 0x01 and 0xE9 pass unchanged, and a NUL byte ends the text.
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AppendEscapedText(std::string("a\r\nb")); }), "a\\nb");
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AppendEscapedText(std::string("(x)\\\b\t\f\x01\xE9")); }),
            "\\(x\\)\\\\\\b\\t\\f\x01\xE9");
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AppendEscapedText(std::string("cut\0here", 8)); }), "cut");
  // In names, "#", "/", the delimiters and bytes outside the printable range become "#" and two
  // uppercase hex digits.
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AppendEscapedName("A#B/C"); }), "A#23B#2FC");
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AppendEscapedName(std::string("%()<>[]{}\x1F\x7F\xFFok")); }),
            "#25#28#29#3C#3E#5B#5D#7B#7D#1F#7F#FFok");
}

TEST(WriterHex, WordsPixelsAndDates) {
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AppendHexWord(65); }), "0041");
  const std::uint8_t pixels[] = {10, 20, 30, 99, 1, 2, 3, 99};
  // With a step of 4, each pixel's three bytes come out in reverse order and its fourth byte is
  // skipped.
  EXPECT_EQ(Written([&](TPdfWrite& w) { w.AppendBgrAsRgb(pixels, 4, 2); }), std::string("\x1E\x14\x0A\x03\x02\x01"));
  const char16_t units[] = {0x0041, 0x4E2D};
  EXPECT_EQ(Written([&](TPdfWrite& w) { w.AppendUnicodeHex(units, 2); }), "00414E2D");
  // Code page 1252 maps byte 0x80 to U+20AC, so the text's bytes go through the code page before
  // their hex is written.
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AppendTextAsUnicodeHex("\x80" "A"); }), "20AC0041");
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AppendIsoDateTime({2011, 3, 14, 9, 5, 7}); }), "2011-03-14T09:05:07");
}

TEST(WriterContents, AsStringBeforeAndAfterFlushes) {
  THeapMemoryStream target;
  TPdfWrite writer(target, 1252);
  writer.AppendText("short");
  // The contents include bytes still in the buffer, though nothing has reached the target yet.
  EXPECT_EQ(writer.ContentsAsString(), "short");
  EXPECT_EQ(target.Size(), 0u);
  const std::string rest(700, 'r');
  writer.AppendText(rest).AppendChar('!');
  EXPECT_EQ(writer.ContentsAsString(), "short" + rest + "!");
}

TEST(Dates, PdfTextBothWays) {
  EXPECT_EQ(DateToPdfText({2011, 3, 14, 9, 5, 7}), "D:20110314090507");
  EXPECT_EQ(DateToPdfText({2000, 1, 1, 0, 0, 0}), "D:20000101000000");
  EXPECT_EQ(PdfTextToDate("D:20110314090507"), (TDateTime{2011, 3, 14, 9, 5, 7}));
  EXPECT_EQ(PdfTextToDate("D:20000229235959"), (TDateTime{2000, 2, 29, 23, 59, 59}));
  // Rejected in turn: 13 digits, hour 24, minute 60, second 60, 29 February of a non-leap year,
  // month 13, a non-digit, and a trailing "Z"; 29 February 2000 above is accepted because 2000 is
  // a leap year.
  for (const char* bad : {"D:2011031409050", "D:20110314240000", "D:20110314096000", "D:20110314090560",
                          "D:20010229000000", "D:20111301000000", "D:2011031409050x", "D:20110314090507Z"}) {
    try {
      PdfTextToDate(bad);
      ADD_FAILURE() << bad;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "Invalid argument to date encode");
    }
  }
}

TEST(Dates, FromUnixTimeIsUtcWithFourDigitYears) {
  // In UTC, and saying so: an archival document writes the offset, "Z".
  EXPECT_EQ(TDateTime::FromUnixTime(0), (TDateTime{1970, 1, 1, 0, 0, 0, 0}));
  // 951868799 is the last second of 29 February 2000, checking the leap day of a century year.
  EXPECT_EQ(TDateTime::FromUnixTime(951868799), (TDateTime{2000, 2, 29, 23, 59, 59, 0}));
  EXPECT_EQ(TDateTime::FromUnixTime(1700000000), (TDateTime{2023, 11, 14, 22, 13, 20, 0}));
  EXPECT_EQ(TDateTime::FromUnixTime(TDateTime::kLatestUnixTime), (TDateTime{9999, 12, 31, 23, 59, 59, 0}));
  EXPECT_EQ(DateToZonedPdfText(TDateTime::FromUnixTime(1700000000)), "D:20231114221320Z");
  EXPECT_EQ(DateToXmpText(TDateTime::FromUnixTime(1700000000)), "2023-11-14T22:13:20Z");
  // Times before the epoch and times after the last second of year 9999 both throw.
  for (const std::int64_t bad : {std::int64_t{-1}, TDateTime::kLatestUnixTime + 1}) {
    EXPECT_THROW(TDateTime::FromUnixTime(bad), EConvertError) << bad;
  }
}

TEST(HeapMemoryStream, GrowsInWholeStepsAndNeverShrinks) {
  THeapMemoryStream stream;
  EXPECT_EQ(stream.Capacity(), 0u);
  stream.Write("x", 1);
  // The first byte allocates a whole 32768-byte step; 32769 bytes then need a second step, 65536.
  EXPECT_EQ(stream.Capacity(), 32768u);
  const std::string rest(32768, 'y');
  stream.Write(rest.data(), rest.size());
  EXPECT_EQ(stream.Size(), 32769u);
  EXPECT_EQ(stream.Capacity(), 65536u);
  stream.SetSize(10);
  EXPECT_EQ(stream.Capacity(), 65536u);
  stream.SetSize(0);
  // Shrinking to 10 keeps the capacity, but size 0 frees the memory and leaves a null pointer.
  EXPECT_EQ(stream.Capacity(), 0u);
  EXPECT_EQ(stream.Memory(), nullptr);
}

TEST(HeapMemoryStream, ReadSeekAndRefusedGrowth) {
  THeapMemoryStream stream;
  stream.Write("hello", 5);
  stream.Seek(1);
  char buffer[8] = {};
  // From position 1 only 4 of the 5 bytes remain, so the read returns 4 though 8 were asked for.
  EXPECT_EQ(stream.Read(buffer, 8), 4u);
  EXPECT_STREQ(buffer, "ello");
  EXPECT_THROW(stream.Seek(6), EStreamError);
  try {
    // The growth is refused before any byte is copied, so the stream throws and keeps its size of
    // 5.
    stream.Write("x", SIZE_MAX - 2);
    ADD_FAILURE();
  } catch (const EStreamError& e) {
    EXPECT_STREQ(e.what(), "THeapMemoryStream");
  }
  EXPECT_EQ(stream.Size(), 5u);
}

TEST(StdioStream, ShortWriteOnFullDeviceThrows) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr) << "/dev/full: " << std::strerror(errno);
  // Without a buffer, the device's failure shows in the write call itself instead of at fclose.
  std::setvbuf(full, nullptr, _IONBF, 0);
  TStdioStream stream(full);
  TPdfWrite writer(stream, 1252);
  writer.AppendText("%PDF-1.3\n");
  EXPECT_THROW(writer.Flush(), EStreamError);
  std::fclose(full);
}

}  // namespace
}  // namespace tarnwell::pdf

namespace tarnwell::pdf {
namespace {

// When the test program runs under a decimal-comma locale (see CMakeLists.txt), make
// it the process's C and C++ locale before any test, so the formatting tests above
// run under it.
class DecimalCommaLocale : public testing::Environment {
 public:
  void SetUp() override {
    // Without the variable, the run keeps the default locale and the decimal-comma tests check
    // nothing extra.
    if (std::getenv("TARNWELL_EXPECT_DECIMAL_COMMA") == nullptr) return;
    std::setlocale(LC_ALL, "");
    try {
      // std::locale("") throws when the environment names a locale that cannot be loaded; the
      // error is ignored here so that the test below reports it.
      std::locale::global(std::locale(""));
    } catch (const std::runtime_error&) {
    }
  }
};
// Registered from a global initializer so it exists before the tests run; Google Test takes
// ownership of the environment.
[[maybe_unused]] testing::Environment* const kDecimalCommaLocale =
    testing::AddGlobalTestEnvironment(new DecimalCommaLocale);

// Under whatever locale the run has; in the decimal-comma run, that locale must
// really be active, or the run would prove nothing.
TEST(DecimalComma, LocaleIsActiveAndRealsKeepThePoint) {
  if (std::getenv("TARNWELL_EXPECT_DECIMAL_COMMA") != nullptr) {
    // A decimal point of "," proves the C locale really switched; otherwise the run would pass
    // without testing anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the de_DE.UTF-8 locale could not be loaded";
  }
  // AppendReal adds no space, so the chained texts run together after the one space.
  EXPECT_EQ(Written([](TPdfWrite& w) { w.AppendRealSpace(100.5).AppendReal(2.25); }), "100.5 2.25");
}

}  // namespace
}  // namespace tarnwell::pdf
