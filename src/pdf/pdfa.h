// What an archival (PDF/A-1b, ISO 19005-1 level B) document adds to the file, and
// what it cannot hold.
//
// A document made with the pdfA flag (TPdfDocument) has the "%PDF-1.4" header
// followed by a comment line of four bytes above 0x7F, and:
// - an output intent ("OutputIntents" in the catalog, subtype GTS_PDFA1) with an
//   embedded sRGB profile of ICC version 2 (srgb_profile.h), to which the
//   DeviceRGB colours of the pages refer;
// - an uncompressed XMP packet ("Metadata" in the catalog, xmp_metadata.h) that
//   repeats every information entry, made when the document is saved;
// - information texts that every reader decodes alike (TPdfUnicodeText) and dates
//   with their offset from UTC, in both places;
// - a file identifier ("ID" in the trailer, file_identifier.h).
// Nothing of this is written without the flag.
//
// Level B asks that the pages look the same everywhere: what the engine draws
// already does (no transparency groups or soft masks; a stencil "Mask" is allowed;
// no "Interpolate", no LZW, no fonts). Texts that PDF/A cannot hold are refused,
// never written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwell::pdf {

// The longest string PDF/A-1 allows, in bytes as a reader holds it.
inline constexpr std::size_t kPdfAMaxStringLength = 65535;
// The most indirect objects a PDF/A-1 file may hold.
inline constexpr int kPdfAMaxObjects = 8388607;
// The most items an array of a PDF/A-1 file may hold.
inline constexpr int kPdfAMaxArrayItems = 8191;

// Why `utf8` cannot be the value of an information entry of a PDF/A document, or
// empty when it can: it holds a character XMP cannot hold (XmpTextRefusal), or is
// longer than kPdfAMaxStringLength bytes as a PDF string ("is too long for PDF/A
// (70002 bytes as a PDF string, at most 65535)").
std::string PdfATextRefusal(std::string_view utf8);

}  // namespace tarnwell::pdf
