/*
 * Maps locale code sets to Windows code page numbers and converts 8-bit text between those code
 * pages, UTF-16 and UTF-8. The process's code page is decided from the LC_CTYPE locale and cached
 * in an atomic, where 0 means undecided. Windows-1252 and UTF-8 are converted by hand. Every other
 * page goes through iconv: to UTF-16LE on the way in, and from UTF-8 on the way out, with RunIconv
 * handing bad bytes to a skip rule for each direction. When iconv cannot open a page, both
 * directions fall back to the Windows-1252 routines.
 */
#include "platform/codepage.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <string>
#include <vector>

namespace tarnwell::platform {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80..0x9F; the five unassigned positions map to themselves.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// 0 when no code page is known for the code set.
std::uint32_t CodePageForCodeSet(std::string_view codeSet) {
  // Normalises the code set so that spellings compare equal: "iso-8859-5" becomes "ISO88595" and
  // "utf_8" becomes "UTF8".
  std::string key;
  for (const char c : codeSet) {
    if (c == '-' || c == '_') continue;
    key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  // Reads the decimal number after `prefix`. It gives 0 when the prefix is absent, when nothing
  // follows it, or when any non-digit follows it. Stopping once the value passes 100000 keeps
  // value*10+9 within 32 bits.
  auto numberAfter = [&key](std::string_view prefix) -> std::uint32_t {
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return 0;
    std::uint32_t value = 0;
    for (std::size_t i = prefix.size(); i < key.size(); ++i) {
      if (key[i] < '0' || key[i] > '9' || value > 100000) return 0;
      value = value * 10 + static_cast<std::uint32_t>(key[i] - '0');
    }
    return value;
  };
  if (key == "UTF8") return kCodePageUtf8;
  if (key == "SJIS" || key == "SHIFTJIS" || key == "WINDOWS31J" || key == "MSKANJI") return 932;
  if (key == "GBK" || key == "GB2312" || key == "EUCCN") return 936;
  if (key == "EUCKR" || key == "UHC") return 949;
  if (key == "BIG5" || key == "BIG5HKSCS") return 950;
  if (key == "KOI8R") return 20866;
  if (key == "KOI8U") return 21866;
  if (key == "EUCJP") return 20932;
  if (key == "ASCII" || key == "USASCII" || key == "ANSIX3.41968") return kCodePageWestern;
  // Only parts 1 to 15 are accepted: "ISO88595" gives 5 and so 28595, while parts 13 and 15 take
  // their own numbers. Part 0 or 16 falls through, matches no later prefix, and gives 0.
  if (const std::uint32_t part = numberAfter("ISO8859"); part >= 1 && part <= 15) {
    return part == 13 ? 28603 : part == 15 ? 28605 : 28590 + part;
  }
  // The number is taken at face value, so "CP1251" and "WINDOWS-1251" both give 1251.
  if (const std::uint32_t page = numberAfter("CP"); page != 0) return page;
  if (const std::uint32_t page = numberAfter("WINDOWS"); page != 0) return page;
  if (const std::uint32_t page = numberAfter("IBM"); page != 0) return page;
  return 0;
}

// Stays 0 until a page is decided. DecideFromCurrentLocale never returns 0, so 0 can mean
// "undecided".
std::atomic<std::uint32_t> processAnsiCodePage{0};

std::uint32_t DecideFromCurrentLocale() {
  // A null name queries the locale without changing it.
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  const std::string_view locale = name != nullptr ? name : "C";
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos && locale != "C" && locale != "POSIX") {
    // A name without a code set ("de_DE"): ask the C library what it uses.
    if (const std::uint32_t page = CodePageForCodeSet(nl_langinfo(CODESET)); page != 0) return page;
  }
  // Also reached when nl_langinfo names an unknown code set, so "de_DE" then gives 1252.
  return CodePageForLocaleName(locale);
}

// The iconv name of a code page.
std::string IconvName(std::uint32_t codePage) {
  switch (codePage) {
    case kCodePageUtf8: return "UTF-8";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 20932: return "EUC-JP";
    case 28603: return "ISO-8859-13";
    case 28605: return "ISO-8859-15";
    default: break;
  }
  // Only 28591..28599 reach this as ISO parts, since 28603 and 28605 are matched above: 28595
  // gives "ISO-8859-5". Anything else, such as 1251, is tried as "CP1251".
  if (codePage > 28590 && codePage < 28600) return "ISO-8859-" + std::to_string(codePage - 28590);
  return "CP" + std::to_string(codePage);
}

std::u16string Cp1252ToUtf16(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes outside 0x80..0x9F equal their code points; only the 32 bytes in that range come from
    // the table.
    units += (byte >= 0x80 && byte <= 0x9F) ? kCp1252High[byte - 0x80] : static_cast<char16_t>(byte);
  }
  return units;
}

// Owns one iconv descriptor.
class IconvHandle {
 public:
  IconvHandle(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~IconvHandle() {
    if (ok()) iconv_close(cd_);
  }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  // iconv_open signals failure with (iconv_t)-1, so that is the one value the destructor must not
  // close.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// Runs `text` through `cd`, handing each stretch of output to `emit`. At bytes the
// conversion cannot take, `skip` gets the rest of the input and returns how many
// bytes to pass over (it may emit a stand-in of its own).
template <class Emit, class Skip>
void RunIconv(const IconvHandle& cd, std::string_view text, std::size_t outSize, Emit emit, Skip skip) {
  std::vector<char> out(outSize);
  // iconv takes its input as a non-const char**; only the pointer moves through the text.
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  while (inLeft > 0) {
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
    // errno is taken before emit, which may allocate and change it.
    const int error = errno;
    // Output is handed on every round, including one that ends in an error, so nothing already
    // converted is lost.
    emit(std::string_view(out.data(), static_cast<std::size_t>(outPtr - out.data())));
    if (result != static_cast<std::size_t>(-1)) break;
    // E2BIG only means the buffer filled up. The input has already advanced, so the next round
    // continues with an emptied buffer.
    if (error == E2BIG) continue;
    // For EILSEQ or EINVAL, `in` points at the bad bytes. The clamp to inLeft keeps a skip count
    // from running past the end.
    const std::size_t step = std::min(inLeft, skip(std::string_view(in, inLeft)));
    in += step;
    inLeft -= step;
    // Resets the conversion state so that the bytes after the skipped ones start clean.
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
  }
  // Ends any shift state of a stateful code set.
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft);
  emit(std::string_view(out.data(), static_cast<std::size_t>(outPtr - out.data())));
}

std::u16string IconvToUtf16(std::string_view text, std::uint32_t codePage) {
  // Little-endian UTF-16 lets the emitted bytes be paired low byte first below.
  const IconvHandle cd("UTF-16LE", IconvName(codePage));
  // A page that iconv cannot open is read as Windows-1252.
  if (!cd.ok()) return Cp1252ToUtf16(text);
  std::u16string units;
  RunIconv(
      cd, text, text.size() * 4 + 16,
      [&units](std::string_view produced) {
        // Each two bytes form one unit, low byte first: bytes 0x41 0x04 give U+0441.
        for (std::size_t i = 0; i + 1 < produced.size(); i += 2) {
          units += static_cast<char16_t>(static_cast<unsigned char>(produced[i]) |
                                         (static_cast<unsigned char>(produced[i + 1]) << 8));
        }
      },
      [&units](std::string_view) -> std::size_t {
        // An invalid or cut-off character. Skip one byte for it.
        units += kReplacement;
        return 1;
      });
  return units;
}

constexpr char kUnmappable = '?';

std::string Utf16ToCp1252(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    // Code points below 0x80 and from 0xA0 to 0xFF are the same byte in Windows-1252.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
      bytes += static_cast<char>(unit);
      continue;
    }
    char byte = kUnmappable;
    // A unit found at table position k becomes byte 0x80+k; a unit the table lacks stays "?".
    for (std::size_t k = 0; k < 32; ++k) {
      if (kCp1252High[k] == unit) byte = static_cast<char>(0x80 + k);
    }
    // A surrogate pair is one character, so one "?".
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      // The low half is consumed as well, so a supplementary character gives a single "?". A lone
      // surrogate also gives one.
      ++i;
    }
    bytes += byte;
  }
  return bytes;
}

// The length of the UTF-8 sequence that starts with `lead` (valid input assumed).
std::size_t Utf8SequenceLength(unsigned char lead) {
  // For example, 0xE2 gives 3 and 0xC3 gives 2.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// iconv converts the UTF-8 copy. `units` is kept only for the Windows-1252 fallback used when
// iconv cannot open the page.
std::string IconvFromUtf8(const std::string& text, std::uint32_t codePage, std::u16string_view units) {
  const IconvHandle cd(IconvName(codePage), "UTF-8");
  if (!cd.ok()) return Utf16ToCp1252(units);
  std::string bytes;
  RunIconv(
      cd, text, text.size() * 2 + 16, [&bytes](std::string_view produced) { bytes.append(produced); },
      [&bytes](std::string_view rest) {
        // A character the code page has no bytes for. The input is valid UTF-8 (made
        // from UTF-16 here), so the whole sequence is passed over.
        bytes += kUnmappable;
        // Passing over the whole sequence keeps one character from producing several "?": a
        // three-byte sequence led by 0xE2 gives one.
        return Utf8SequenceLength(static_cast<unsigned char>(rest.front()));
      });
  return bytes;
}

// Encodes one code point as 1 to 4 bytes chosen by range. For example, U+00E9 gives 0xC3 0xA9,
// from 0xC0|(0xE9>>6) and 0x80|(0xE9&0x3F).
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// Overwrites any earlier decision, including one that AnsiCodePage made lazily.
void InitAnsiCodePage() { processAnsiCodePage.store(DecideFromCurrentLocale()); }

std::uint32_t AnsiCodePage() {
  std::uint32_t page = processAnsiCodePage.load();
  if (page == 0) {
    page = DecideFromCurrentLocale();
    std::uint32_t expected = 0;
    // When another thread stored a page first, its value wins and `expected` holds it, so every
    // caller sees the same page.
    if (!processAnsiCodePage.compare_exchange_strong(expected, page)) page = expected;
  }
  return page;
}

std::uint32_t CodePageForLocaleName(std::string_view localeName) {
  // The C locale's bytes are whatever the terminal sends, and terminals today send
  // UTF-8; reading them as Windows-1252 would garble every non-ASCII text typed.
  if (localeName == "C" || localeName == "POSIX") return kCodePageUtf8;
  const std::size_t dot = localeName.find('.');
  if (dot == std::string_view::npos) return kCodePageWestern;
  std::string_view codeSet = localeName.substr(dot + 1);
  // A modifier after '@' is dropped, so "sr_RS.UTF-8@latin" is read as "UTF-8".
  if (const std::size_t at = codeSet.find('@'); at != std::string_view::npos) codeSet = codeSet.substr(0, at);
  const std::uint32_t page = CodePageForCodeSet(codeSet);
  return page != 0 ? page : kCodePageWestern;
}

bool IsMultiByteCodePage(std::uint32_t codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
         codePage == kCodePageUtf8;
}

bool IsDBCSLeadByte(std::uint32_t codePage, std::uint8_t byte) {
  switch (codePage) {
    // Shift-JIS lead bytes lie in two separate ranges; the bytes between them are not lead bytes.
    case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950: return byte >= 0x81 && byte <= 0xFE;
    case kCodePageUtf8: return byte >= 0x80;
    default: return false;
  }
}

std::u16string ToUtf16(std::string_view text, std::uint32_t codePage) {
  if (codePage == kCodePageWestern) return Cp1252ToUtf16(text);
  if (codePage == kCodePageUtf8) return Utf8ToUtf16(text);
  return IconvToUtf16(text, codePage);
}

std::string ToUtf8(std::string_view text, std::uint32_t codePage) {
  // Going through UTF-16 validates the text, so invalid UTF-8 sequences come out as U+FFFD rather
  // than being copied.
  if (codePage == kCodePageUtf8) return Utf16ToUtf8(Utf8ToUtf16(text));
  return Utf16ToUtf8(ToUtf16(text, codePage));
}

std::string FromUtf16(std::u16string_view units, std::uint32_t codePage) {
  if (codePage == kCodePageUtf8) return Utf16ToUtf8(units);
  if (codePage == kCodePageWestern) return Utf16ToCp1252(units);
  // iconv converts from UTF-8 so that the skip rule can pass over a whole unmappable character,
  // sized by its lead byte.
  return IconvFromUtf8(Utf16ToUtf8(units), codePage, units);
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A lone surrogate has no UTF-8 form.
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      units += static_cast<char16_t>(lead);
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // Lead bytes 0x80..0xC1 and 0xF5 upward match no branch, keep length 0, and are invalid.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, cp = lead & 0x07, minimum = 0x10000;
    }
    // A sequence cut off by the end of the text is invalid.
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        cp = (cp << 6) | (next & 0x3F);
      }
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values past U+10FFFF, and
    // encoded surrogates.
    if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (!valid) {
      units += kReplacement;
      // Only the lead byte is passed over, so each stray continuation byte after it gives its own
      // U+FFFD.
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      // Splits into a surrogate pair: 0x1F600 - 0x10000 = 0xF600 gives 0xD800 + 0x3D and 0xDC00 +
      // 0x200.
      units += static_cast<char16_t>(0xD800 + (cp >> 10));
      units += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      units += static_cast<char16_t>(cp);
    }
    i += length;
  }
  return units;
}

}  // namespace tarnwell::platform
