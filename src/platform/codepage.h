// Windows code pages on a POSIX system: the process's ANSI code page decided from
// the locale, the lead-byte test of double-byte code pages, and conversion of 8-bit
// text in a code page to UTF-16 and UTF-8.
//
// Windows-1252 is converted by its own table; every other code page goes through
// iconv. UTF-8 (65001) counts as a multi-byte code page in which every byte from
// 0x80 up is a "lead byte", so callers that choose UTF-16 output for texts holding
// lead bytes do so for every non-ASCII UTF-8 text. Bytes that do not form a valid
// character in the code page become U+FFFD; no conversion ever fails or throws
// for bad input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwell::platform {

inline constexpr std::uint32_t kCodePageUtf8 = 65001;
inline constexpr std::uint32_t kCodePageWestern = 1252;

// Decides the process's ANSI code page from setlocale(LC_CTYPE, nullptr). Call it
// once at start, after setlocale(LC_ALL, ""). Calling it again decides afresh.
void InitAnsiCodePage();
// The process's ANSI code page; decided from the current locale on first use when
// InitAnsiCodePage() was never called.
std::uint32_t AnsiCodePage();

// The Windows code page of a locale name such as "ru_RU.CP1251", "ja_JP.SJIS",
// "de_DE.UTF-8" or "C". The code set after the dot decides, case and "-"/"_"
// ignored: a Windows code page names itself ("CP1251", "WINDOWS-1251"), the East
// Asian sets map to 932/936/949/950, ISO-8859-n to 28590 + n (28603 and 28605 for
// parts 13 and 15), KOI8-R/U to 20866/21866, UTF-8 to 65001. "C" and "POSIX" give
// 65001 (UTF-8), as current systems treat them; other names without a code set and
// unknown code sets give 1252.
std::uint32_t CodePageForLocaleName(std::string_view localeName);

// True for the double-byte code pages 932, 936, 949, 950 and for UTF-8.
bool IsMultiByteCodePage(std::uint32_t codePage);
// True when `byte` starts a two-byte character of `codePage` (for UTF-8: any byte
// from 0x80 up). Always false for single-byte code pages.
bool IsDBCSLeadByte(std::uint32_t codePage, std::uint8_t byte);

// `text`, 8-bit in `codePage`, as UTF-16 / UTF-8. A code page that iconv does not
// know is read as Windows-1252.
std::u16string ToUtf16(std::string_view text, std::uint32_t codePage);
std::string ToUtf8(std::string_view text, std::uint32_t codePage);

// `units` (UTF-16) as 8-bit text in `codePage`, the way typed text reaches a
// program that works in that code page: a character the code page cannot hold
// becomes "?" (one per character; an unpaired surrogate counts as one). A code page
// that iconv does not know is written as Windows-1252. Never fails.
std::string FromUtf16(std::u16string_view units, std::uint32_t codePage);

// UTF-16 (unpaired surrogates become U+FFFD) as UTF-8, and UTF-8 (invalid
// sequences become U+FFFD) as UTF-16.
std::string Utf16ToUtf8(std::u16string_view units);
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace tarnwell::platform
