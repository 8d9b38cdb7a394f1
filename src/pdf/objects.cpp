/*
 * Writes each object kind. WriteTo writes a Direct value in place and a reference for any other
 * kind; WriteObject writes a registered object's whole body. The text kinds each choose, from
 * their content, between an escaped literal string and UTF-16 hex after a FEFF mark.
 */
#include "pdf/objects.h"

#include "pdf/errors.h"
#include "pdf/writer.h"
#include "platform/codepage.h"

namespace tarnwell::pdf {

void TPdfObject::WriteValueTo(TPdfWrite&) {}

void TPdfObject::WriteTo(TPdfWrite& writer) {
  // Indirect and Virtual objects both give a reference. generation_ never changes from 0 here, so
  // a reference reads "12 0 R".
  if (kind_ == TPdfObjectKind::Direct) {
    WriteValueTo(writer);
    return;
  }
  writer.AppendIntegerSpace(number_).AppendIntegerSpace(generation_).AppendChar('R');
}

void TPdfObject::WriteObject(TPdfWrite& writer) {
  // The check comes before any output, so nothing is written for a Direct or Virtual object.
  if (kind_ != TPdfObjectKind::Indirect) throw EPdfInvalidOperation("WriteValueTo");
  writer.AppendIntegerSpace(number_).AppendIntegerSpace(generation_).AppendText("obj\n");
  WriteValueTo(writer);
  writer.AppendText("\nendobj\n");
}

void TPdfObject::SetObjectNumber(std::int32_t number) {
  number_ = number;
  // A number of 0 or below makes the object Direct again.
  kind_ = number > 0 ? TPdfObjectKind::Indirect : TPdfObjectKind::Direct;
}

void TPdfObject::CollectReferences(std::vector<std::int32_t>&) const {}

void TPdfVirtualObject::CollectReferences(std::vector<std::int32_t>& numbers) const {
  numbers.push_back(ObjectNumber());
}

void TPdfNull::WriteValueTo(TPdfWrite& writer) { writer.AppendText("null"); }

void TPdfNumber::WriteValueTo(TPdfWrite& writer) { writer.AppendInteger(Value); }

void TPdfReal::WriteValueTo(TPdfWrite& writer) { writer.AppendReal(Value); }

void TPdfText::WriteValueTo(TPdfWrite& writer) {
  const std::uint32_t page = writer.CodePage();
  bool unicode = false;
  // Only a multi-byte code page has lead bytes; with any other, the text is always a literal
  // string.
  if (platform::IsMultiByteCodePage(page)) {
    for (const char c : Value) {
      // One lead byte anywhere sends the whole value to hex, not just its multi-byte characters.
      if (platform::IsDBCSLeadByte(page, static_cast<std::uint8_t>(c))) {
        unicode = true;
        break;
      }
    }
  }
  if (unicode) {
    writer.AppendText("<FEFF").AppendTextAsUnicodeHex(Value).AppendChar('>');
  } else {
    writer.AppendChar('(').AppendEscapedText(Value).AppendChar(')');
  }
}

void TPdfRawText::WriteValueTo(TPdfWrite& writer) { writer.AppendText(Value); }

void TPdfName::WriteValueTo(TPdfWrite& writer) { writer.AppendChar('/').AppendEscapedName(Value); }

void TPdfTextUTF8::WriteValueTo(TPdfWrite& writer) {
  const std::u16string units = platform::Utf8ToUtf16(Value);
  bool fits = true;
  for (const char16_t unit : units) {
    // In Windows-1252, bytes 0x80 to 0x9F stand for other characters, save the five it leaves
    // undefined, so such a unit would read back wrong. For example, U+0080 forces hex while U+00E9
    // stays literal.
    const bool reassigned = unit >= 0x80 && unit <= 0x9F && unit != 0x81 && unit != 0x8D &&
                            unit != 0x8F && unit != 0x90 && unit != 0x9D;
    if (unit > 0xFF || reassigned) {
      fits = false;
      break;
    }
  }
  if (fits) {
    std::string bytes(units.size(), '\0');
    // Every unit is at most 0xFF here, so each byte equals its code point.
    for (std::size_t i = 0; i < units.size(); ++i) bytes[i] = static_cast<char>(units[i]);
    writer.AppendChar('(').AppendEscapedText(bytes).AppendChar(')');
  } else {
    // Characters beyond U+FFFF go out as the two surrogate units Utf8ToUtf16 made.
    writer.AppendText("<FEFF").AppendUnicodeHex(units.data(), units.size()).AppendChar('>');
  }
}

TPdfTextString::TPdfTextString(std::string_view ansi)
    : TPdfTextString(ansi, platform::AnsiCodePage()) {}

// The text is converted at construction, so the writer's code page plays no part in how it is
// written.
TPdfTextString::TPdfTextString(std::string_view text, std::uint32_t codePage)
    : TPdfTextUTF8(platform::ToUtf8(text, codePage)) {}

}  // namespace tarnwell::pdf
