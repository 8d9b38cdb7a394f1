/*
 * Builds the archival documents' XMP packet as one UTF-8 string and checks texts before they
 * become properties. XmpPacket appends the header, the always-present PDF/A identification, then
 * one rdf:Description per schema, opened only when at least one of its properties is set. The
 * small helpers each append one property and skip an absent one; every text goes through XmlText,
 * and dates through DateToXmpText. XmpTextRefusal is meant to run on each text beforehand, since
 * XmpPacket itself rejects nothing.
 */
#include "pdf/xmp_metadata.h"

#include <cstdio>

#include "platform/codepage.h"

namespace tarnwell::pdf {

namespace {

// `utf8` with invalid sequences as U+FFFD, escaped for XML character data.
std::string XmlText(std::string_view utf8) {
  // Escaping byte by byte after this round trip is sound: the four escaped characters are ASCII,
  // and no byte of a multi-byte UTF-8 sequence is below 0x80. Quotes stay as they are because
  // values only ever land in element content, never in attributes.
  const std::string text = platform::Utf16ToUtf8(platform::Utf8ToUtf16(utf8));
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '\r': escaped += "&#xD;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

void AppendSimple(std::string& xml, const char* name, const std::optional<std::string>& value) {
  if (!value) return;
  xml.append("   <").append(name).append(">").append(XmlText(*value)).append("</").append(name).append(">\n");
}

void AppendDate(std::string& xml, const char* name, const std::optional<TDateTime>& value) {
  if (!value) return;
  xml.append("   <").append(name).append(">").append(DateToXmpText(*value)).append("</").append(name).append(">\n");
}

// A language alternative with only the default language.
void AppendDefaultLanguage(std::string& xml, const char* name, const std::optional<std::string>& value) {
  if (!value) return;
  xml.append("   <").append(name).append(">\n    <rdf:Alt>\n     <rdf:li xml:lang=\"x-default\">")
      .append(XmlText(*value))
      .append("</rdf:li>\n    </rdf:Alt>\n   </")
      .append(name)
      .append(">\n");
}

void OpenDescription(std::string& xml, const char* prefix, const char* uri) {
  xml.append("  <rdf:Description rdf:about=\"\" xmlns:").append(prefix).append("=\"").append(uri).append("\">\n");
}

constexpr const char* kCloseDescription = "  </rdf:Description>\n";

}  // namespace

std::string XmpPacket(const TXmpProperties& p) {
  // The packet header's begin attribute is the byte order mark in UTF-8; PDF/A
  // allows neither "bytes" nor "encoding" there.
  std::string xml =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n";
  OpenDescription(xml, "pdfaid", "http://www.aiim.org/pdfa/ns/id/");
  // Written whatever the properties are, so a document with no information entries still gets a
  // packet naming part 1, level B.
  xml += "   <pdfaid:part>1</pdfaid:part>\n   <pdfaid:conformance>B</pdfaid:conformance>\n";
  xml += kCloseDescription;
  // For example, with only Producer set, the packet holds just the pdfaid and pdf descriptions.
  if (p.Title || p.Author || p.Subject) {
    OpenDescription(xml, "dc", "http://purl.org/dc/elements/1.1/");
    AppendDefaultLanguage(xml, "dc:title", p.Title);
    if (p.Author) {
      // The whole Author text becomes the single item; it is not split into several creators.
      xml.append("   <dc:creator>\n    <rdf:Seq>\n     <rdf:li>")
          .append(XmlText(*p.Author))
          .append("</rdf:li>\n    </rdf:Seq>\n   </dc:creator>\n");
    }
    AppendDefaultLanguage(xml, "dc:description", p.Subject);
    xml += kCloseDescription;
  }
  if (p.CreatorTool || p.CreateDate || p.ModifyDate) {
    OpenDescription(xml, "xmp", "http://ns.adobe.com/xap/1.0/");
    AppendSimple(xml, "xmp:CreatorTool", p.CreatorTool);
    AppendDate(xml, "xmp:CreateDate", p.CreateDate);
    AppendDate(xml, "xmp:ModifyDate", p.ModifyDate);
    xml += kCloseDescription;
  }
  if (p.Producer || p.Keywords) {
    OpenDescription(xml, "pdf", "http://ns.adobe.com/pdf/1.3/");
    AppendSimple(xml, "pdf:Producer", p.Producer);
    AppendSimple(xml, "pdf:Keywords", p.Keywords);
    xml += kCloseDescription;
  }
  xml += " </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
  return xml;
}

std::string XmpTextRefusal(std::string_view utf8) {
  // Invalid UTF-8 arrives here as U+FFFD and passes. A character beyond U+FFFF arrives as two
  // surrogate units, neither of which matches a test below.
  for (const char16_t unit : platform::Utf8ToUtf16(utf8)) {
    const bool control = unit < 0x20 && unit != 0x09 && unit != 0x0A && unit != 0x0D;
    if (!control && unit != 0xFFFE && unit != 0xFFFF) continue;
    char code[8];
    // A unit is at most 0xFFFF, so four hex digits always fit the buffer: 0x07 gives "0007".
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(unit));
    return std::string("holds ") + (control ? "the control character" : "the noncharacter") + " U+" + code +
           ", which XMP metadata cannot hold";
  }
  // Empty means accepted; otherwise only the first offending unit is reported.
  return {};
}

}  // namespace tarnwell::pdf
