/*
 * Checks a written PDF's cross-reference layout by reading it from the end. The startxref number
 * leads to the xref table, each 20-byte entry there is parsed with fixed-width number reads, and
 * each in-use entry's offset is matched against the object header it names. The trailer's /Size
 * must then equal the entry count. The first rule that fails returns a short message, and an empty
 * string means every rule held.
 */
#include "pdf_layout.h"

#include <charconv>
#include <cstdint>

namespace tarnwell::fuzz {
namespace {

// Returns false rather than failing when `at` lies past the end, so offsets read from the file
// itself can be probed without a bounds check first.
bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
  return at <= text.size() && text.substr(at).starts_with(prefix);
}

// Reads the decimal digits at `at` (exactly `width` of them when width > 0, else as
// many as there are) into `value`; advances `at` past them.
bool ReadNumber(std::string_view text, std::size_t& at, std::uint64_t& value, std::size_t width = 0) {
  std::size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9' && (width == 0 || end - at < width)) ++end;
  // A shorter run fails when a width is set, so "12 " read at width 10 is refused rather than
  // taken as 12.
  if (end == at || (width != 0 && end - at != width)) return false;
  // from_chars reports an error on a run too long for 64 bits, which turns a huge offset into a
  // failed read instead of a wrapped value.
  if (std::from_chars(text.data() + at, text.data() + end, value).ec != std::errc{}) return false;
  at = end;
  return true;
}

std::string Entry(std::uint64_t number, std::string_view problem) {
  return "xref entry " + std::to_string(number) + ": " + std::string(problem);
}

}  // namespace

std::string CheckPdfLayout(std::string_view pdf) {
  if (!pdf.starts_with("%PDF-1.")) return "no %PDF-1. header";
  if (!pdf.ends_with("\n%%EOF\n")) return "does not end with %%EOF";
  const std::size_t keyword = pdf.rfind("\nstartxref\n");
  if (keyword == std::string_view::npos) return "no startxref";
  // Eleven is the length of "\nstartxref\n", so `at` lands on the first digit of the offset.
  std::size_t at = keyword + 11;
  std::uint64_t xref = 0;
  // Nothing may sit between the offset and the final "\n%%EOF\n", so a second number or trailing
  // text fails here.
  if (!ReadNumber(pdf, at, xref) || pdf.substr(at) != "\n%%EOF\n") return "startxref is not followed by an offset";
  if (xref >= pdf.size() || !StartsWith(pdf, xref, "xref\n0 ")) return "startxref does not point at xref";

  // Seven skips "xref\n0 ", since the table must be one subsection starting at object 0.
  at = xref + 7;
  std::uint64_t count = 0;
  if (!ReadNumber(pdf, at, count) || !StartsWith(pdf, at, "\n")) return "xref has no entry count";
  ++at;
  // Each entry is 20 bytes, so the count is capped by the bytes left after it. For example, 200
  // remaining bytes allow at most 10 entries, which keeps a large declared count from reading past
  // the end.
  if (count == 0 || count > (pdf.size() - at) / 20) return "xref entry count does not fit the file";
  for (std::uint64_t number = 0; number < count; ++number, at += 20) {
    std::size_t field = at;
    std::uint64_t offset = 0;
    std::uint64_t generation = 0;
    // An entry is a 10-digit offset, a space, a 5-digit generation and a space, followed by the
    // three bytes checked below: 10+1+5+1+3 = 20.
    if (!ReadNumber(pdf, field, offset, 10) || !StartsWith(pdf, field, " ") ||
        !ReadNumber(pdf, ++field, generation, 5) || !StartsWith(pdf, field, " ")) {
      return Entry(number, "not a 20-byte entry");
    }
    // This is the type letter followed by " \n".
    const std::string_view rest = pdf.substr(field + 1, 3);
    if (number == 0) {
      if (rest != "f \n" || generation != 65535) return Entry(number, "the head of the free list is wrong");
      continue;
    }
    if (rest != "n \n") return Entry(number, "not in use");
    const std::string line = std::to_string(number) + " 0 obj\n";
    // The object must start before the table, begin with "<i> 0 obj\n", and open a line, meaning
    // it is preceded by a newline unless it sits at offset 0.
    if (offset >= xref || !StartsWith(pdf, offset, line) || (offset > 0 && pdf[offset - 1] != '\n')) {
      return Entry(number, "offset " + std::to_string(offset) + " does not point at its object");
    }
  }
  if (!StartsWith(pdf, at, "trailer\n")) return "no trailer after the xref table";
  // /Size is sought only from the trailer on, and it must come before startxref.
  const std::size_t size = pdf.find("/Size ", at);
  std::size_t digits = size + 6;
  std::uint64_t declared = 0;
  if (size == std::string_view::npos || size > keyword || !ReadNumber(pdf, digits, declared) || declared != count) {
    return "trailer /Size does not match the xref table";
  }
  return {};
}

}  // namespace tarnwell::fuzz
