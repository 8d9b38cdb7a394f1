// The XMP metadata packet of archival documents.
//
// PDF/A keeps a document's information twice: in the information dictionary and,
// as XML, in an XMP packet in the catalog's "Metadata" stream; the two must agree
// entry for entry. The packet is written here from the information entries, each
// as the property PDF/A pairs it with, and names the document's conformance
// (PDF/A-1, level B).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pdf/writer.h"

namespace tarnwell::pdf {

// The information entries, as UTF-8 texts and dates; an absent entry has no
// property. Invalid UTF-8 reads as U+FFFD.
struct TXmpProperties {
  std::optional<std::string> Title;        // "Title": dc:title, the default language
  std::optional<std::string> Author;       // "Author": dc:creator, its only item
  std::optional<std::string> Subject;      // "Subject": dc:description, the default language
  std::optional<std::string> Keywords;     // "Keywords": pdf:Keywords
  std::optional<std::string> Producer;     // "Producer": pdf:Producer
  std::optional<std::string> CreatorTool;  // "Creator": xmp:CreatorTool
  std::optional<TDateTime> CreateDate;     // "CreationDate": xmp:CreateDate
  std::optional<TDateTime> ModifyDate;     // "ModDate": xmp:ModifyDate
};

// The whole packet in UTF-8, from "<?xpacket begin" to "<?xpacket end="w"?>": the
// PDF/A identification (pdfaid:part 1, pdfaid:conformance B) and the properties,
// one rdf:Description a schema. Texts are escaped for XML (a carriage return as a
// character reference, which XML would otherwise read as a line feed); dates carry
// their offset (DateToXmpText). The texts must be ones XmpTextRefusal accepts.
std::string XmpPacket(const TXmpProperties& properties);

// Why `utf8` cannot be the value of a property, or empty when it can: XML holds no
// control characters but tab, line feed and carriage return, and neither U+FFFE
// nor U+FFFF ("holds the control character U+0007, which XMP metadata cannot
// hold").
std::string XmpTextRefusal(std::string_view utf8);

}  // namespace tarnwell::pdf
