// Text strings that every reader decodes to the same characters.
//
// A PDF text string is read either as PDFDocEncoding bytes or, after the byte order
// mark FE FF, as UTF-16BE. PDFDocEncoding agrees with Unicode on printable ASCII,
// tab, line feed and most of Latin-1, but gives 0x7F to 0xA0 and 0xAD other
// meanings (0xA0 is the euro sign), and a literal string cannot keep a carriage
// return (the writer drops it). TPdfUnicodeText is written as a literal only when
// every character is one on which the two agree, and as UTF-16 otherwise, so the
// text a reader decodes is exactly its Value. Archival documents, whose metadata
// must repeat each information text character for character, use it.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "pdf/objects.h"

namespace tarnwell::pdf {

class TPdfUnicodeText final : public TPdfObject {
 public:
  // `utf8` is kept as given; invalid sequences read as U+FFFD.
  explicit TPdfUnicodeText(std::string utf8 = {}) : Value(std::move(utf8)) {}
  // "(" escaped bytes ")" or "<FEFF" UTF-16 hex ">", as above.
  void WriteValueTo(TPdfWrite& writer) override;
  // The length in bytes of the string a reader holds: one byte a character for a
  // literal, else 2 for the byte order mark and 2 a UTF-16 unit.
  std::size_t StringLength() const;

  std::string Value;  // UTF-8

 private:
  // Whether the text goes out as a literal string.
  static bool WrittenAsLiteral(const std::u16string& units);
};

}  // namespace tarnwell::pdf
