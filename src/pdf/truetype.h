// TTrueTypeFont: a TrueType font program with glyf outlines, read from the bytes
// of its file, as far as drawing text with it and embedding a subset of it needs:
// the character map, the advance widths, the metrics a font descriptor states, and
// the glyphs themselves.
//
// Every offset the file gives is checked against the file's size; a file that
// breaks a rule the reading depends on is refused whole when it is read, or (for a
// single glyph's data) that glyph is taken as empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell::pdf {

class TTrueTypeFont {
 public:
  // Reads the font. EPdfInvalidValue "TTrueTypeFont: <why>" for bytes that are no
  // TrueType font with glyf outlines (a collection, CFF outlines, a missing or
  // short head, hhea, maxp, hmtx, loca or glyf table). A font without a Unicode
  // character map (an embedded subset) is read, and maps no character.
  explicit TTrueTypeFont(std::vector<std::uint8_t> bytes);

  // The glyph the font's Unicode map gives `c`; 0 (the missing glyph) when none.
  std::uint16_t GlyphFor(char32_t c) const;
  // The glyph's advance width in font units.
  std::uint16_t Advance(std::uint16_t glyph) const;
  std::uint16_t UnitsPerEm() const { return unitsPerEm_; }
  std::uint16_t GlyphCount() const { return glyphCount_; }

  // The PostScript name (name 6), reduced to letters, digits and "-"; "Font" when
  // the font has none.
  const std::string& PostScriptName() const { return postScriptName_; }
  // Whether the font's licence lets it be embedded in a document (OS/2 fsType not
  // "restricted", not "bitmap only").
  bool Embeddable() const { return embeddable_; }

  // Metrics in font units, for a font descriptor.
  struct TMetrics {
    std::int16_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;  // the font's bounding box
    std::int16_t Ascent = 0;
    std::int16_t Descent = 0;
    std::int16_t CapHeight = 0;
    double ItalicAngle = 0;  // degrees
    bool FixedPitch = false;
    std::uint16_t Weight = 400;  // OS/2 weight class
  };
  const TMetrics& Metrics() const { return metrics_; }

  // A font program of the glyphs `glyphs` in this order: its glyph i is the
  // original glyph glyphs[i] (glyphs[0] should be 0, the missing glyph; a glyph may
  // stand more than once). The glyphs that composite glyphs among them are built
  // of are appended to `glyphs` (once each) and the composites refer to them by
  // their new numbers. The program keeps the tables a renderer needs (head, hhea,
  // maxp, hmtx, loca, glyf, post, and cvt, fpgm, prep and OS/2 when present),
  // with the advance widths and outlines of the original.
  std::vector<std::uint8_t> Subset(std::vector<std::uint16_t>& glyphs) const;

 private:
  struct TTable {
    std::size_t Offset = 0;
    std::size_t Length = 0;
  };
  // The table `tag`; Length 0 when the font has none.
  TTable Find(std::string_view tag) const;
  // The bytes of glyph `glyph` in glyf (empty for an empty glyph or bad offsets).
  std::pair<std::size_t, std::size_t> GlyphRange(std::uint16_t glyph) const;
  std::int16_t LeftBearing(std::uint16_t glyph) const;
  void ReadCharacterMap();
  void ReadNames();

  std::vector<std::uint8_t> bytes_;
  std::vector<std::pair<std::string, TTable>> tables_;
  std::uint16_t unitsPerEm_ = 1000;
  std::uint16_t glyphCount_ = 0;
  std::uint16_t metricCount_ = 0;  // hhea numberOfHMetrics
  bool longOffsets_ = false;       // head indexToLocFormat
  TTable glyf_, loca_, hmtx_;
  // The chosen Unicode subtable of cmap: its offset and format (4 or 12; 0 for none).
  std::size_t mapOffset_ = 0;
  std::uint16_t mapFormat_ = 0;
  std::string postScriptName_ = "Font";
  bool embeddable_ = true;
  TMetrics metrics_;
};

}  // namespace tarnwell::pdf
