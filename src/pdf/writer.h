// TPdfWrite: the buffered, append-only writer through which every byte of a PDF file
// and of its streams' data passes, plus the date texts of the information dictionary.
//
// The writer keeps a 512-byte buffer in front of a target stream it does not own. At
// most 511 bytes are ever pending (the end mark); operations that loop over
// characters flush once 507 bytes are pending (the per-character mark), so each step
// has room for four bytes. OutputPosition() is always the offset in the target at
// which the next byte will land; offsets are 64-bit, so files past 2 GiB keep
// correct positions. Every append returns the writer so that calls chain.
//
// The writer itself raises nothing; a target that refuses bytes throws from Flush()
// or from a long-block append (see TOutputStream). Destroying a writer does not
// flush: its owner calls Flush() when the output must be complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pdf/streams.h"

namespace tarnwell::pdf {

// A local date and time, whole seconds.
struct TDateTime {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
  // How far the local time is ahead of UTC, in minutes (east positive), when known.
  // Only the dates of archival documents carry it into the file; the plain date
  // texts leave it out.
  std::optional<int> UtcOffsetMinutes = std::nullopt;
  // The current local time, with its offset.
  static TDateTime Now();
  // The moment `seconds` after 1970-01-01 00:00:00 UTC, as UTC (an offset of 0).
  // The dates a PDF holds have four-digit years, so 0 .. kLatestUnixTime are
  // taken; others throw EConvertError "Invalid argument to date encode".
  static TDateTime FromUnixTime(std::int64_t seconds);
  // 9999-12-31 23:59:59 UTC.
  static constexpr std::int64_t kLatestUnixTime = 253402300799;
  bool operator==(const TDateTime&) const = default;
};

// `date` with its offset known: as it is when it has one, else the offset the
// local time zone had at that date and time.
TDateTime WithLocalOffset(const TDateTime& date);

class TPdfWrite {
 public:
  static constexpr std::size_t kBufferSize = 512;
  static constexpr std::size_t kEndMark = 511;
  static constexpr std::size_t kCharMark = 507;

  // Writes to `target` from its present position. `codePage` is the Windows code
  // page of the 8-bit texts this writer converts to UTF-16 (and that TPdfText
  // consults to choose between a literal and a UTF-16 string).
  TPdfWrite(TOutputStream& target, std::uint32_t codePage);
  TPdfWrite(const TPdfWrite&) = delete;
  TPdfWrite& operator=(const TPdfWrite&) = delete;

  TPdfWrite& AppendChar(char c);
  TPdfWrite& AppendInteger(std::int64_t value);
  TPdfWrite& AppendIntegerSpace(std::int64_t value);
  // `value` as exactly `width` (1..15) digits, zero-padded on the left, keeping only
  // the last `width` digits of a longer value; a negative value counts as 0. Then
  // one space.
  TPdfWrite& AppendPadded(std::int64_t value, int width);
  // At most two decimals, trailing zeros removed, always "." as the point.
  TPdfWrite& AppendReal(double value);
  // "0 " below a magnitude of 0.01, else AppendReal and one space.
  TPdfWrite& AppendRealSpace(double value);
  TPdfWrite& AppendText(std::string_view text);
  TPdfWrite& AppendBytes(const void* data, std::size_t count);
  // The body of a literal string: escapes \b \t \n \f ( ) and backslash, drops CR,
  // stops at the first NUL byte.
  TPdfWrite& AppendEscapedText(std::string_view text);
  // The body of a name: delimiters, controls, "#", "%" and bytes from 0x7F up become
  // "#XX"; stops at the first NUL byte.
  TPdfWrite& AppendEscapedName(std::string_view text);
  // For each of `count` pixels, the bytes at offsets 2, 1, 0; `step` bytes a pixel.
  TPdfWrite& AppendBgrAsRgb(const std::uint8_t* pixels, std::size_t step, std::size_t count);
  // Four upper-case hex digits per UTF-16 unit, high byte first.
  TPdfWrite& AppendUnicodeHex(const char16_t* units, std::size_t count);
  // `text` converted from CodePage() to UTF-16, then as AppendUnicodeHex.
  TPdfWrite& AppendTextAsUnicodeHex(std::string_view text);
  TPdfWrite& AppendHexWord(std::uint16_t value);
  // "YYYY-MM-DDTHH:MM:SS".
  TPdfWrite& AppendIsoDateTime(const TDateTime& date);

  // Hands the pending bytes to the target.
  void Flush();
  std::uint64_t OutputPosition() const { return flushedBase_ + cursor_; }
  std::uint32_t CodePage() const { return codePage_; }
  // Everything written so far; needs a target that started empty and can be read
  // back (THeapMemoryStream), else throws EPdfInvalidOperation "ContentsAsString".
  std::string ContentsAsString();

 private:
  std::size_t Room() const { return kEndMark - cursor_; }
  void EnsureRoom(std::size_t bytes) {
    if (Room() < bytes) Flush();
  }
  void CharStep() {
    if (cursor_ >= kCharMark) Flush();
  }

  TOutputStream& target_;
  std::uint64_t flushedBase_;
  std::uint32_t codePage_;
  std::size_t cursor_ = 0;
  char buffer_[kBufferSize];
};

// "D:YYYYMMDDHHMMSS" (16 characters), no time zone.
std::string DateToPdfText(const TDateTime& date);
// The inverse of DateToPdfText. Throws EConvertError "Invalid argument to date
// encode" for a text that is not 16 characters or not a valid date and time.
TDateTime PdfTextToDate(std::string_view text);

// The date text of archival documents: DateToPdfText followed by the offset, "Z"
// for UTC, else the sign, hours, an apostrophe, minutes and an apostrophe
// ("D:20110314090507+01'00'"). A date without an offset gets the local one
// (WithLocalOffset).
std::string DateToZonedPdfText(const TDateTime& date);
// The same instant as XMP writes it: "2011-03-14T09:05:07+01:00", "...Z" for UTC.
std::string DateToXmpText(const TDateTime& date);
// Reads "D:YYYYMMDDHHMMSS" with an optional offset ("Z", "+HH'mm'", "-HH'mm'", the
// last apostrophe or the minutes left out); the result carries the offset when the
// text has one. Throws EConvertError "Invalid argument to date encode" for anything
// else.
TDateTime PdfTextToZonedDate(std::string_view text);

}  // namespace tarnwell::pdf
