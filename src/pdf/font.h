// TPdfEmbeddedFont: a TrueType font drawn with and embedded as a Type 0 font of
// the characters the document shows with it.
//
// Every character gets a code of its own, in the order of first use, two bytes
// (Identity-H): code 0 is the missing glyph, code n the n-th distinct character.
// The codes are also the glyph numbers of the embedded program (CIDFontType2 with
// an /Identity CIDToGIDMap), whose glyph n is the original glyph of character n;
// two characters drawn with one glyph get a code each, so that the /ToUnicode map
// gives every code back as the one character it was drawn for. Text extracted from
// the page is thus the text that was drawn.
//
// The font's objects are complete only once the document is saved: the Type 0
// dictionary is registered at once, so pages can refer to it, and the save fills
// it in (Complete) with the descendant CIDFont, its /W widths (from the program's
// own advance widths), the font descriptor with a /CIDSet of the codes the
// program holds, the subset program (/FontFile2) and the /ToUnicode map. The
// subset is named with a six-letter tag made from its characters, so the same text
// gives the same bytes. These are the entries PDF/A-1 asks of an embedded subset.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf/truetype.h"

namespace tarnwell::pdf {

class TPdfDictionary;
class TPdfDocument;

class TPdfEmbeddedFont {
 public:
  // Registers the Type 0 dictionary of `program` in `document`; `resourceName` is
  // the name pages give it ("F0").
  TPdfEmbeddedFont(TPdfDocument& document, std::shared_ptr<const TTrueTypeFont> program, std::string resourceName);
  TPdfEmbeddedFont(const TPdfEmbeddedFont&) = delete;
  TPdfEmbeddedFont& operator=(const TPdfEmbeddedFont&) = delete;

  const std::string& ResourceName() const { return resourceName_; }
  // The Type 0 dictionary's object number.
  std::int32_t ObjectNumber() const { return objectNumber_; }
  const TTrueTypeFont& Program() const { return *program_; }

  // Whether the font has a glyph for `c` (and a code is left for it).
  bool Covers(char32_t c) const;
  // The advance of `text` at `size`, PDF units.
  double Width(std::u32string_view text, double size) const;
  // The codes of `text` for a string shown with this font, two bytes a character;
  // characters it does not cover get code 0. Records the characters as used.
  std::string Encode(std::u32string_view text);
  // The characters used so far, in the order of their codes (from code 1).
  const std::vector<char32_t>& Characters() const { return characters_; }

  // Builds the font's other objects and fills in the Type 0 dictionary; called by
  // the save, once. Does nothing more for a font no text used.
  void Complete();

 private:
  TPdfDocument& document_;
  std::shared_ptr<const TTrueTypeFont> program_;
  std::string resourceName_;
  std::int32_t objectNumber_ = 0;
  std::vector<char32_t> characters_;
  std::unordered_map<char32_t, std::uint16_t> codes_;
  bool completed_ = false;
};

}  // namespace tarnwell::pdf
