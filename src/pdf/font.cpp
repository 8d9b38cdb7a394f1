/*
 * Builds a Type 0 font over a TrueType program whose codes are handed out as text is encoded. The
 * constructor registers an empty dictionary at once so pages can refer to it. Encode gives each
 * new covered character the next code, its position in `characters_` plus one. Complete must come
 * after the last Encode: it turns that list into the glyph list for the subset, whose position n
 * is code n, and from it builds the CIDSet, the widths and the /ToUnicode map before it fills in
 * the registered dictionary.
 */
#include "pdf/font.h"

#include <algorithm>
#include <cmath>

#include "pdf/document.h"
#include "pdf/errors.h"

namespace tarnwell::pdf {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHex16(std::string& out, std::uint16_t value) {
  // Four uppercase digits, high nibble first: 0x0041 gives "0041".
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(value >> shift) & 0xF];
}

// `c` as UTF-16 code units in hexadecimal, as a /ToUnicode map writes it.
std::string Utf16Hex(char32_t c) {
  std::string hex;
  // Characters past the Basic Multilingual Plane become a surrogate pair: U+1F600 gives v 0xF600,
  // so 0xD800 + 0x3D and 0xDC00 + 0x200, written "D83DDE00".
  if (c >= 0x10000) {
    const char32_t v = c - 0x10000;
    AppendHex16(hex, static_cast<std::uint16_t>(0xD800 + (v >> 10)));
    AppendHex16(hex, static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
  } else {
    AppendHex16(hex, static_cast<std::uint16_t>(c));
  }
  return hex;
}

// The six capital letters that mark a subset, made from what it holds, so the same
// characters of the same font always give the same name.
std::string SubsetTag(const std::string& fontName, const std::vector<char32_t>& characters) {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  // Each value is mixed as its four low bytes, so a name's char counts as one byte and three zero
  // bytes.
  const auto mix = [&hash](std::uint64_t value) {
    for (int i = 0; i < 4; ++i) {
      hash ^= (value >> (8 * i)) & 0xFF;
      hash *= 1099511628211ULL;
    }
  };
  for (const char c : fontName) mix(static_cast<unsigned char>(c));
  for (const char32_t c : characters) mix(c);
  std::string tag;
  // Six base-26 digits taken from the low end of the hash, each as a letter from A to Z.
  for (int i = 0; i < 6; ++i) {
    tag += static_cast<char>('A' + hash % 26);
    hash /= 26;
  }
  return tag;
}

std::string ToUnicodeMap(const std::vector<char32_t>& characters) {
  std::string map =
      "/CIDInit /ProcSet findresource begin\n"
      "12 dict begin\n"
      "begincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n"
      "/CMapType 2 def\n"
      "1 begincodespacerange\n"
      "<0000> <FFFF>\n"
      "endcodespacerange\n";
  // At most 100 entries a block, as a CMap allows.
  for (std::size_t first = 0; first < characters.size(); first += 100) {
    // With 250 characters the blocks hold 100, 100 and 50 entries.
    const std::size_t count = std::min<std::size_t>(100, characters.size() - first);
    map += std::to_string(count) + " beginbfchar\n";
    for (std::size_t i = first; i < first + count; ++i) {
      map += "<";
      // Code i + 1 maps to characters[i], matching the codes Encode handed out.
      AppendHex16(map, static_cast<std::uint16_t>(i + 1));
      map += "> <" + Utf16Hex(characters[i]) + ">\n";
    }
    map += "endbfchar\n";
  }
  map +=
      "endcmap\n"
      "CMapName currentdict /CMap defineresource pop\n"
      "end\n"
      "end\n";
  return map;
}

}  // namespace

TPdfEmbeddedFont::TPdfEmbeddedFont(TPdfDocument& document, std::shared_ptr<const TTrueTypeFont> program,
                                   std::string resourceName)
    : document_(document), program_(std::move(program)), resourceName_(std::move(resourceName)) {
  if (!program_) throw EPdfInvalidValue("TPdfEmbeddedFont");
  TPdfXref& xref = document_.Xref();
  // Only the number is kept; Complete looks the dictionary up again by it.
  objectNumber_ = xref.Register(std::make_unique<TPdfDictionary>(&xref))->ObjectNumber();
}

bool TPdfEmbeddedFont::Covers(char32_t c) const {
  if (codes_.contains(c)) return true;
  // A code is left while fewer than 0xFFFE characters are held, so codes run from 1 to 0xFFFE and
  // fit the two bytes Encode writes.
  return characters_.size() < 0xFFFE && program_->GlyphFor(c) != 0;
}

double TPdfEmbeddedFont::Width(std::u32string_view text, double size) const {
  double units = 0;
  for (const char32_t c : text) units += program_->Advance(program_->GlyphFor(c));
  // Font units to PDF units: a 1024-unit advance in a 2048-unit em at size 12 gives 6.
  return units * size / program_->UnitsPerEm();
}

std::string TPdfEmbeddedFont::Encode(std::u32string_view text) {
  std::string codes;
  codes.reserve(text.size() * 2);
  for (const char32_t c : text) {
    std::uint16_t code = 0;
    if (const auto found = codes_.find(c); found != codes_.end()) {
      code = found->second;
    } else if (Covers(c)) {
      characters_.push_back(c);
      code = static_cast<std::uint16_t>(characters_.size());
      codes_.emplace(c, code);
    }
    // Big-endian, as Identity-H reads it: "aba" on a fresh font gives 00 01 00 02 00 01.
    codes += static_cast<char>(code >> 8);
    codes += static_cast<char>(code & 0xFF);
  }
  return codes;
}

void TPdfEmbeddedFont::Complete() {
  if (completed_) return;
  // Set before any work, so a second call returns at once even after a first call that threw.
  completed_ = true;
  TPdfXref& xref = document_.Xref();
  auto* const type0 = dynamic_cast<TPdfDictionary*>(xref.ObjectByNumber(objectNumber_));
  if (type0 == nullptr) throw EPdfInvalidOperation("TPdfEmbeddedFont");

  // Position 0 holds glyph 0, the missing glyph; position n holds the glyph of character n.
  std::vector<std::uint16_t> glyphs{0};
  for (const char32_t c : characters_) glyphs.push_back(program_->GlyphFor(c));
  const std::vector<std::uint8_t> subset = program_->Subset(glyphs);
  const std::string baseName = SubsetTag(program_->PostScriptName(), characters_) + "+" + program_->PostScriptName();
  // Font units to the 1000-unit glyph space; `units` rounds to hundredths: an advance of 1229 in a
  // 2048-unit em gives 600.1.
  const double scale = 1000.0 / program_->UnitsPerEm();
  const auto units = [scale](double value) { return std::round(value * scale * 100) / 100; };

  TPdfStream* const file = document_.CreateStream();
  // The program's length before any filter, as /FontFile2 asks.
  file->Attributes().SetInteger("Length1", static_cast<std::int32_t>(subset.size()));
  file->Writer().AppendBytes(subset.data(), subset.size());

  // One bit a code of the program, the first code in the high bit of the first byte.
  std::string bits((glyphs.size() + 7) / 8, '\0');
  // Every code is held, so every bit is set: 10 codes give the bytes 0xFF 0xC0.
  for (std::size_t code = 0; code < glyphs.size(); ++code) bits[code / 8] |= static_cast<char>(0x80 >> (code % 8));
  TPdfStream* const cidSet = document_.CreateStream();
  cidSet->Writer().AppendBytes(bits.data(), bits.size());

  const TTrueTypeFont::TMetrics& metrics = program_->Metrics();
  auto* const descriptor = xref.Register(std::make_unique<TPdfDictionary>(&xref));
  descriptor->SetName("Type", "FontDescriptor");
  descriptor->SetName("FontName", baseName);
  // Symbolic: the font's own glyphs, not a standard encoding's characters.
  descriptor->SetInteger("Flags", 4 | (metrics.FixedPitch ? 1 : 0) | (metrics.ItalicAngle != 0 ? 64 : 0));
  auto box = std::make_unique<TPdfArray>(&xref);
  for (const double side : {metrics.XMin, metrics.YMin, metrics.XMax, metrics.YMax}) {
    box->Add(std::make_unique<TPdfNumber>(static_cast<std::int32_t>(std::lround(side * scale))));
  }
  descriptor->Set("FontBBox", std::move(box));
  descriptor->Set("ItalicAngle", std::make_unique<TPdfReal>(metrics.ItalicAngle));
  descriptor->SetInteger("Ascent", static_cast<std::int32_t>(std::lround(metrics.Ascent * scale)));
  descriptor->SetInteger("Descent", static_cast<std::int32_t>(std::lround(metrics.Descent * scale)));
  descriptor->SetInteger("CapHeight", static_cast<std::int32_t>(std::lround(metrics.CapHeight * scale)));
  descriptor->SetInteger("StemV", metrics.Weight >= 600 ? 120 : 80);
  descriptor->SetValue("FontFile2", file);
  descriptor->SetValue("CIDSet", cidSet);

  auto* const cidFont = xref.Register(std::make_unique<TPdfDictionary>(&xref));
  cidFont->SetName("Type", "Font");
  cidFont->SetName("Subtype", "CIDFontType2");
  cidFont->SetName("BaseFont", baseName);
  auto* const system = cidFont->Set("CIDSystemInfo", std::make_unique<TPdfDictionary>(&xref));
  system->SetText("Registry", "Adobe");
  system->SetText("Ordering", "Identity");
  system->SetInteger("Supplement", 0);
  cidFont->SetValue("FontDescriptor", descriptor);
  // The default width is that of glyph 0, the width of code 0.
  cidFont->Set("DW", std::make_unique<TPdfReal>(units(program_->Advance(0))));
  auto widths = std::make_unique<TPdfArray>(&xref);
  // One run starting at code 1 lists every used code's width in order; with no characters /W is an
  // empty array.
  if (!characters_.empty()) {
    widths->Add(std::make_unique<TPdfNumber>(1));
    auto run = std::make_unique<TPdfArray>(&xref);
    for (std::size_t code = 1; code <= characters_.size(); ++code) {
      run->Add(std::make_unique<TPdfReal>(units(program_->Advance(glyphs[code]))));
    }
    widths->Add(std::move(run));
  }
  cidFont->Set("W", std::move(widths));
  cidFont->SetName("CIDToGIDMap", "Identity");

  TPdfStream* const toUnicode = document_.CreateStream();
  const std::string map = ToUnicodeMap(characters_);
  toUnicode->Writer().AppendBytes(map.data(), map.size());

  type0->SetName("Type", "Font");
  type0->SetName("Subtype", "Type0");
  type0->SetName("BaseFont", baseName);
  type0->SetName("Encoding", "Identity-H");
  auto descendants = std::make_unique<TPdfArray>(&xref);
  descendants->Add(cidFont);
  type0->Set("DescendantFonts", std::move(descendants));
  type0->SetValue("ToUnicode", toUnicode);
}

}  // namespace tarnwell::pdf
