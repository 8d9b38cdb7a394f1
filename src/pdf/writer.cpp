/*
 * Formats PDF tokens into TPdfWrite's fixed buffer and hands it to the target stream on Flush;
 * flushedBase_ is the stream offset at which the buffer's first byte lands. Each Append method
 * either reserves its worst case through EnsureRoom, or calls CharStep once per input unit before
 * writing a bounded number of bytes, and then stores directly at cursor_. Long inputs go through
 * AppendBytes, which flushes first and then writes them to the stream directly. The free functions
 * convert TDateTime to PDF and XMP date text and parse PDF date text back, filling in or reading
 * the UTC offset.
 */
#include "pdf/writer.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>

#include "pdf/errors.h"
#include "platform/codepage.h"
#include "platform/local_time.h"

namespace tarnwell::pdf {

namespace {

// Uppercase hex digits are shared by name escapes, hex words and UTF-16 hex.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// The 100 two-digit pairs "00" .. "99", so integers are formatted two digits a step.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of `value` backwards, ending just before `end`; returns
// the first digit's position.
char* FormatUnsigned(std::uint64_t value, char* end) {
  // Two digits are written per division. For example, 1234 writes "34", then the remaining 12 is
  // at least 10 and writes "12".
  while (value >= 100) {
    const std::size_t pair = (value % 100) * 2;
    value /= 100;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  if (value >= 10) {
    *--end = kDigitPairs[value * 2 + 1];
    *--end = kDigitPairs[value * 2];
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Short-circuit order matters: month must already lie in 1..12, which PdfTextToDate checks
  // before calling this.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

TDateTime TDateTime::Now() {
  // Now takes the local time together with its current UTC offset, so its offset is always set.
  const platform::TLocalTime now = platform::CurrentLocalTime();
  return {now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second, now.UtcOffsetMinutes};
}

TDateTime WithLocalOffset(const TDateTime& date) {
  // A date whose offset is already set, even to 0, is returned as it is. Otherwise the platform's
  // local offset at that moment is filled in.
  if (date.UtcOffsetMinutes) return date;
  TDateTime zoned = date;
  zoned.UtcOffsetMinutes =
      platform::LocalUtcOffsetMinutesAt(date.Year, date.Month, date.Day, date.Hour, date.Minute, date.Second);
  return zoned;
}

TDateTime TDateTime::FromUnixTime(std::int64_t seconds) {
  if (seconds < 0 || seconds > kLatestUnixTime) throw EConvertError("Invalid argument to date encode");
  using namespace std::chrono;
  const sys_seconds moment{std::chrono::seconds(seconds)};
  // floor gives the day and hh_mm_ss the time of day. The offset is 0 because Unix time counts in
  // UTC, so 86399 becomes 23:59:59 on the first day.
  const sys_days day = floor<days>(moment);
  const year_month_day date(day);
  const hh_mm_ss time(moment - day);
  return {static_cast<int>(date.year()),           static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()), 0};
}

TPdfWrite::TPdfWrite(TOutputStream& target, std::uint32_t codePage)
    : target_(target), flushedBase_(target.Position()), codePage_(codePage) {}

void TPdfWrite::Flush() {
  const std::size_t pending = cursor_;
  // The base advances by everything handed over, keeping flushedBase_ + cursor_ equal to the
  // stream offset of the next byte.
  flushedBase_ += pending;
  cursor_ = 0;
  target_.Write(buffer_, pending);
}

TPdfWrite& TPdfWrite::AppendChar(char c) {
  if (cursor_ >= kEndMark) Flush();
  buffer_[cursor_++] = c;
  return *this;
}

TPdfWrite& TPdfWrite::AppendInteger(std::int64_t value) {
  char scratch[24];
  char* const end = scratch + sizeof scratch;
  const bool negative = value < 0;
  // The magnitude is taken in unsigned arithmetic, so the most negative int64 negates without
  // overflow. Its 19 digits plus the sign fit in the 24-byte scratch.
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char* first = FormatUnsigned(magnitude, end);
  if (negative) *--first = '-';
  const std::size_t length = static_cast<std::size_t>(end - first);
  // The reserve of 16 bytes covers every 32-bit value and a following space; longer
  // 64-bit values ask for what they need.
  EnsureRoom(length + 1 > 16 ? length + 1 : 16);
  std::memcpy(buffer_ + cursor_, first, length);
  cursor_ += length;
  return *this;
}

TPdfWrite& TPdfWrite::AppendIntegerSpace(std::int64_t value) {
  AppendInteger(value);
  // AppendInteger reserved at least length + 1 bytes, so the space needs no check of its own.
  buffer_[cursor_++] = ' ';  // the reserve of 16 always leaves room for it
  return *this;
}

TPdfWrite& TPdfWrite::AppendPadded(std::int64_t value, int width) {
  // The width is clamped to 1..15, so the digits plus the space fit the 16 bytes reserved. Digits
  // beyond the width are dropped and negatives write zeros: 12345 at width 3 gives "345 ".
  if (width < 1) width = 1;
  if (width > 15) width = 15;
  EnsureRoom(16);
  std::uint64_t rest = value < 0 ? 0 : static_cast<std::uint64_t>(value);
  char* const out = buffer_ + cursor_;
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  out[width] = ' ';
  cursor_ += static_cast<std::size_t>(width) + 1;
  return *this;
}

TPdfWrite& TPdfWrite::AppendReal(double value) {
  // std::to_chars never consults the locale, so the point is always ".".
  char text[400];
  // At most about 309 integer digits plus ".dd" fit in 400 bytes. If formatting fails anyway,
  // length is 0 and nothing is written.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  std::size_t length = result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - text) : 0;
  // Trailing zeros are trimmed: "1.50" becomes "1.5" and "2.00" becomes "2", while "1.05" stays as
  // it is.
  if (length >= 3 && text[length - 3] == '.' && text[length - 1] == '0') {
    length -= text[length - 2] == '0' ? 3 : 1;
  }
  // Values longer than the 32-byte reserve go through AppendBytes, which may write them straight
  // to the stream.
  if (length > 32) return AppendBytes(text, length);
  EnsureRoom(32);
  std::memcpy(buffer_ + cursor_, text, length);
  cursor_ += length;
  return *this;
}

TPdfWrite& TPdfWrite::AppendRealSpace(double value) {
  // Small values are written as a plain 0. Otherwise -0.001 would round to "-0.00" and be trimmed
  // to "-0".
  if (std::fabs(value) < 0.01) {
    EnsureRoom(32);
    buffer_[cursor_++] = '0';
    buffer_[cursor_++] = ' ';
    return *this;
  }
  AppendReal(value);
  return AppendChar(' ');
}

TPdfWrite& TPdfWrite::AppendText(std::string_view text) { return AppendBytes(text.data(), text.size()); }

TPdfWrite& TPdfWrite::AppendBytes(const void* data, std::size_t count) {
  if (count == 0) return *this;
  // Data that fits before the end mark is buffered. Larger data flushes the buffer first, so the
  // bytes stay in order, and then bypasses the buffer.
  if (cursor_ + count < kEndMark) {
    std::memcpy(buffer_ + cursor_, data, count);
    cursor_ += count;
    return *this;
  }
  Flush();
  flushedBase_ += count;
  target_.Write(data, count);
  return *this;
}

TPdfWrite& TPdfWrite::AppendEscapedText(std::string_view text) {
  for (const char c : text) {
    // Each input byte gets one CharStep call and writes at most 2 bytes.
    CharStep();
    switch (static_cast<unsigned char>(c)) {
      case 0x00:
        // A NUL byte ends the text; the bytes after it are not written.
        return *this;
      case 0x08: buffer_[cursor_++] = '\\'; buffer_[cursor_++] = 'b'; break;
      case 0x09: buffer_[cursor_++] = '\\'; buffer_[cursor_++] = 't'; break;
      case 0x0A: buffer_[cursor_++] = '\\'; buffer_[cursor_++] = 'n'; break;
      case 0x0C: buffer_[cursor_++] = '\\'; buffer_[cursor_++] = 'f'; break;
      // Carriage returns are dropped, which is why TPdfUnicodeText never writes text containing
      // one as a literal.
      case 0x0D: break;
      case '(':
      case ')':
      case '\\':
        buffer_[cursor_++] = '\\';
        buffer_[cursor_++] = c;
        break;
      default:
        buffer_[cursor_++] = c;
    }
  }
  return *this;
}

TPdfWrite& TPdfWrite::AppendEscapedName(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) break;
    CharStep();
    // Control bytes, bytes from 0x7F upward, "#" and the delimiters are written as #XX, so "A(B"
    // becomes "A#28B". The NUL check comes first because strchr would also match the terminator.
    const bool escaped = byte < 0x20 || byte >= 0x7F || std::strchr("#%()/<>[]{}", c) != nullptr;
    if (escaped) {
      buffer_[cursor_++] = '#';
      buffer_[cursor_++] = kHexDigits[byte >> 4];
      buffer_[cursor_++] = kHexDigits[byte & 0x0F];
    } else {
      buffer_[cursor_++] = c;
    }
  }
  return *this;
}

TPdfWrite& TPdfWrite::AppendBgrAsRgb(const std::uint8_t* pixels, std::size_t step, std::size_t count) {
  while (count > 0) {
    CharStep();
    // Pixels that start before the per-character mark: the same flush points as a
    // check before every pixel, without the check in the inner loop.
    std::size_t run = (kCharMark - cursor_ + 2) / 3;
    if (run > count) run = count;
    char* out = buffer_ + cursor_;
    for (std::size_t i = 0; i < run; ++i, pixels += step, out += 3) {
      // Blue and red swap places: the input is read as B, G, R and written as R, G, B. `step` lets
      // pixels be spaced further apart than 3 bytes.
      out[0] = static_cast<char>(pixels[2]);
      out[1] = static_cast<char>(pixels[1]);
      out[2] = static_cast<char>(pixels[0]);
    }
    cursor_ += run * 3;
    count -= run;
  }
  return *this;
}

TPdfWrite& TPdfWrite::AppendUnicodeHex(const char16_t* units, std::size_t count) {
  while (count > 0) {
    // When all the units do not fit in the room left, the buffer is flushed first, so long text
    // goes out in buffer-sized pieces of 4 hex digits per unit.
    if (Room() < 4 * count) Flush();
    std::size_t piece = Room() / 4;
    if (piece > count) piece = count;
    char* out = buffer_ + cursor_;
    for (std::size_t i = 0; i < piece; ++i) {
      const unsigned unit = units[i];
      *out++ = kHexDigits[(unit >> 12) & 0x0F];
      *out++ = kHexDigits[(unit >> 8) & 0x0F];
      *out++ = kHexDigits[(unit >> 4) & 0x0F];
      *out++ = kHexDigits[unit & 0x0F];
    }
    cursor_ += piece * 4;
    units += piece;
    count -= piece;
  }
  return *this;
}

TPdfWrite& TPdfWrite::AppendTextAsUnicodeHex(std::string_view text) {
  // The text is decoded through the code page given at construction.
  const std::u16string units = platform::ToUtf16(text, codePage_);
  return AppendUnicodeHex(units.data(), units.size());
}

TPdfWrite& TPdfWrite::AppendHexWord(std::uint16_t value) {
  CharStep();
  // The word is written as four hex digits, high nibble first: 0x01AF becomes "01AF".
  buffer_[cursor_++] = kHexDigits[(value >> 12) & 0x0F];
  buffer_[cursor_++] = kHexDigits[(value >> 8) & 0x0F];
  buffer_[cursor_++] = kHexDigits[(value >> 4) & 0x0F];
  buffer_[cursor_++] = kHexDigits[value & 0x0F];
  return *this;
}

TPdfWrite& TPdfWrite::AppendIsoDateTime(const TDateTime& date) {
  char text[32];
  char* p = text;
  auto two = [&p](int v) {
    v = v < 0 ? 0 : v % 100;
    *p++ = static_cast<char>('0' + v / 10);
    *p++ = static_cast<char>('0' + v % 10);
  };
  // The year is limited to 0..9999 and every other field to two digits, so the text is always
  // "YYYY-MM-DDTHH:MM:SS", 19 bytes.
  const int year = date.Year < 0 ? 0 : date.Year % 10000;
  two(year / 100);
  two(year % 100);
  *p++ = '-';
  two(date.Month);
  *p++ = '-';
  two(date.Day);
  *p++ = 'T';
  two(date.Hour);
  *p++ = ':';
  two(date.Minute);
  *p++ = ':';
  two(date.Second);
  return AppendBytes(text, static_cast<std::size_t>(p - text));
}

std::string TPdfWrite::ContentsAsString() {
  // While nothing has been handed to the stream, the text is just the buffer. Otherwise the stream
  // is read back from offset 0, which includes anything it held before the writer was made.
  if (flushedBase_ == 0) return std::string(buffer_, cursor_);
  Flush();
  return target_.ReadFromStart(flushedBase_);
}

std::string DateToPdfText(const TDateTime& date) {
  std::string text = "D:";
  // Each field is written with a fixed number of low digits, and negative values become zeros, so
  // the text is always "D:" plus 14 digits.
  auto digits = [&text](int value, int width) {
    if (value < 0) value = 0;
    char part[8];
    for (int i = width - 1; i >= 0; --i) {
      part[i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    text.append(part, static_cast<std::size_t>(width));
  };
  digits(date.Year, 4);
  digits(date.Month, 2);
  digits(date.Day, 2);
  digits(date.Hour, 2);
  digits(date.Minute, 2);
  digits(date.Second, 2);
  return text;
}

namespace {

// The offset as "+HH" and "MM" (the sign of a negative offset is "-"), for both
// date texts of archival documents.
struct TOffsetParts {
  char Sign;
  char Hours[2];
  char Minutes[2];
};

TOffsetParts OffsetParts(int offsetMinutes) {
  const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  // The hours are limited to two digits. For example, -90 minutes gives "-", "01" and "30".
  const int hours = magnitude / 60 % 100;
  const int minutes = magnitude % 60;
  return {offsetMinutes < 0 ? '-' : '+',
          {static_cast<char>('0' + hours / 10), static_cast<char>('0' + hours % 10)},
          {static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10)}};
}

}  // namespace

std::string DateToZonedPdfText(const TDateTime& date) {
  const TDateTime zoned = WithLocalOffset(date);
  std::string text = DateToPdfText(zoned);
  // A zero offset is written as "Z"; any other becomes "+HH'MM'" or "-HH'MM'".
  if (*zoned.UtcOffsetMinutes == 0) return text + "Z";
  const TOffsetParts parts = OffsetParts(*zoned.UtcOffsetMinutes);
  text += parts.Sign;
  text.append(parts.Hours, 2).append("'").append(parts.Minutes, 2).append("'");
  return text;
}

std::string DateToXmpText(const TDateTime& date) {
  const TDateTime zoned = WithLocalOffset(date);
  THeapMemoryStream memory;
  // The text comes from AppendIsoDateTime through a fresh memory stream at position 0, so
  // ContentsAsString returns exactly the date text.
  TPdfWrite writer(memory, 0);
  writer.AppendIsoDateTime(zoned);
  std::string text = writer.ContentsAsString();
  if (*zoned.UtcOffsetMinutes == 0) return text + "Z";
  const TOffsetParts parts = OffsetParts(*zoned.UtcOffsetMinutes);
  text += parts.Sign;
  // XMP writes the offset with a colon, as "+HH:MM", where PDF text uses apostrophes.
  text.append(parts.Hours, 2).append(":").append(parts.Minutes, 2);
  return text;
}

TDateTime PdfTextToZonedDate(std::string_view text) {
  static const char* const kMessage = "Invalid argument to date encode";
  if (text.size() < 16) throw EConvertError(kMessage);
  // The first 16 characters must be a full date. Whatever follows is the zone, which may be
  // missing, and then the offset stays unset.
  TDateTime date = PdfTextToDate(text.substr(0, 16));
  std::string_view zone = text.substr(16);
  if (zone.empty()) return date;
  auto twoDigits = [&zone]() {
    if (zone.size() < 2 || zone[0] < '0' || zone[0] > '9' || zone[1] < '0' || zone[1] > '9') {
      throw EConvertError(kMessage);
    }
    const int value = (zone[0] - '0') * 10 + (zone[1] - '0');
    zone.remove_prefix(2);
    return value;
  };
  const char sign = zone.front();
  zone.remove_prefix(1);
  if (sign == 'Z') {
    // "Z" alone, or with a zero offset after it as some writers put it.
    if (!zone.empty() && zone != "00'00'" && zone != "00'00") throw EConvertError(kMessage);
    date.UtcOffsetMinutes = 0;
    return date;
  }
  if (sign != '+' && sign != '-') throw EConvertError(kMessage);
  const int hours = twoDigits();
  int minutes = 0;
  // The accepted forms are "+HH", "+HH'", "+HH'MM" and "+HH'MM'". For example, "-05'30'" gives
  // -330 minutes.
  if (!zone.empty()) {
    if (zone.front() != '\'') throw EConvertError(kMessage);
    zone.remove_prefix(1);
    if (!zone.empty()) {
      minutes = twoDigits();
      if (zone == "'") zone.remove_prefix(1);
    }
  }
  // Any leftover character, an hour above 23 or a minute above 59 rejects the whole text.
  if (!zone.empty() || hours > 23 || minutes > 59) throw EConvertError(kMessage);
  date.UtcOffsetMinutes = (sign == '-' ? -1 : 1) * (hours * 60 + minutes);
  return date;
}

TDateTime PdfTextToDate(std::string_view text) {
  static const char* const kMessage = "Invalid argument to date encode";
  if (text.size() != 16) throw EConvertError(kMessage);
  auto number = [&text](std::size_t at, std::size_t width) {
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
      if (text[i] < '0' || text[i] > '9') throw EConvertError(kMessage);
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  // The fields are read at fixed offsets from 2 onward; any non-digit among them throws.
  TDateTime date{number(2, 4), number(6, 2), number(8, 2), number(10, 2), number(12, 2), number(14, 2)};
  // The range checks run left to right, so Month is known to lie in 1..12 before DaysInMonth
  // indexes its table. February 29 is accepted only in years IsLeapYear accepts.
  if (date.Year < 1 || date.Month < 1 || date.Month > 12 || date.Day < 1 ||
      date.Day > DaysInMonth(date.Year, date.Month) || date.Hour >= 24 || date.Minute >= 60 ||
      date.Second >= 60) {
    throw EConvertError(kMessage);
  }
  return date;
}

}  // namespace tarnwell::pdf
