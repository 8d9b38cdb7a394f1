/*
 * Writes a UTF-8 value as a PDF text string, choosing between a literal and UTF-16BE hex by
 * checking each UTF-16 unit. StringLength uses the same test, so the length it reports matches the
 * form WriteValueTo writes.
 */
#include "pdf/unicode_text.h"

#include "pdf/writer.h"
#include "platform/codepage.h"

namespace tarnwell::pdf {

bool TPdfUnicodeText::WrittenAsLiteral(const std::u16string& units) {
  for (const char16_t unit : units) {
    const bool same = unit == 0x09 || unit == 0x0A || (unit >= 0x20 && unit <= 0x7E) ||
                      (unit >= 0xA1 && unit <= 0xFF && unit != 0xAD);
    if (!same) return false;
  }
  return true;
}

void TPdfUnicodeText::WriteValueTo(TPdfWrite& writer) {
  const std::u16string units = platform::Utf8ToUtf16(Value);
  if (WrittenAsLiteral(units)) {
    std::string bytes(units.size(), '\0');
    for (std::size_t i = 0; i < units.size(); ++i) bytes[i] = static_cast<char>(units[i]);
    writer.AppendChar('(').AppendEscapedText(bytes).AppendChar(')');
  } else {
    writer.AppendText("<FEFF").AppendUnicodeHex(units.data(), units.size()).AppendChar('>');
  }
}

std::size_t TPdfUnicodeText::StringLength() const {
  const std::u16string units = platform::Utf8ToUtf16(Value);
  // For example, "Zoë" gives 3 units as a literal, while "Ω" goes out as hex and takes 2 + 2 = 4
  // bytes.
  return WrittenAsLiteral(units) ? units.size() : 2 + 2 * units.size();
}

}  // namespace tarnwell::pdf
