// The small line under each frame of a storyboard: "walk.gif · 3 / 40 · 0.30 s",
// the file's name, the frame's number of the file's frame count, and the time
// from the animation's start at which the frame is first shown (the delays of the
// frames before it added up, as the file stores them).
//
// A caption must never show a wrong character. Its text is drawn with embedded
// fonts (DejaVu Sans for Latin, Greek, Cyrillic and the symbols, then Droid Sans
// Fallback for Chinese, Japanese and Korean), a character with the first font that
// has it, and only in scripts that are written one glyph after the other from left
// to right, which is how the text is set. A file name that cannot be drawn so
// (a character no font has, a script written from right to left or with joined
// or reordered letters, a name that is no valid UTF-8) is replaced by the file's
// number in the list: "File 3".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/page_geometry.h"

namespace tarnwell::pdf {
class TPdfCanvas;
class TPdfDocument;
class TPdfEmbeddedFont;
class TTrueTypeFont;
}  // namespace tarnwell::pdf

namespace tarnwell::jobs {

// What a caption says of its frame.
struct TFrameCaption {
  std::string Path;      // the file's path; its last part is shown
  int ItemNumber = 0;    // the file's row in the list, from 1
  int FrameNumber = 0;   // from 1
  int FrameCount = 0;
  // Milliseconds from the animation's start to the frame; nothing for a file that
  // does not time its frames (no GIF).
  std::optional<std::uint64_t> StartTime;
};

// The caption's text with `name` as the file's name: name, " · ", "3 / 40", and
// for a timed frame " · " and the time in seconds with two decimals and " s".
std::u32string CaptionText(const TFrameCaption& caption, std::u32string_view name);

// `text` read as UTF-8; nothing for bytes that are no valid UTF-8 (overlong forms,
// surrogates and values past U+10FFFF included).
std::optional<std::u32string> DecodeUtf8(std::string_view text);

// Whether `c` belongs to a script the captions set correctly one glyph after the
// other from left to right (Latin, Greek, Cyrillic, Armenian, Georgian, the common
// punctuation and symbols, Han, kana, Hangul syllables, Bopomofo).
bool SetLeftToRight(char32_t c);

// The font files captions are drawn with, for a whole run. A font file is read
// only when a character is first looked for in it: a run whose captions DejaVu
// Sans draws whole never reads the fallback's megabytes. Used by one thread.
class TCaptionFonts {
 public:
  // Finds the fonts in the data folders (platform::FindDataFile); a font that is
  // missing, cannot be read or may not be embedded is passed over.
  TCaptionFonts();
  // The given programs, in the order they are tried (for tests).
  explicit TCaptionFonts(std::vector<std::shared_ptr<const pdf::TTrueTypeFont>> programs);

  // How many fonts there may be; Program(i) is null for one that turned out unusable.
  std::size_t Count() const { return fonts_.size(); }
  const std::shared_ptr<const pdf::TTrueTypeFont>& Program(std::size_t index) const;
  // The first font that has a glyph for `c`; Count() when none has.
  std::size_t FontFor(char32_t c) const;
  // Whether every character of `text` can be drawn: set left to right, and in one
  // of the fonts.
  bool CanDraw(std::u32string_view text) const;
  // Whether the captions' own characters can be drawn (a file's number, digits,
  // "·", "/", ".", "s"): false when no usable font was found.
  bool Usable() const;

 private:
  struct TFont {
    std::string Path;  // read when first needed, then cleared
    std::shared_ptr<const pdf::TTrueTypeFont> Program;
  };
  mutable std::vector<TFont> fonts_;
};

// Draws captions into one document with the caption fonts; each font is added to
// the document when a caption first needs it, so a document embeds only the fonts
// its captions use, each as a subset of the characters they use.
class TCaptionWriter {
 public:
  // Size of a caption's text, PDF units, when it fits its band's width; a longer
  // one is set smaller.
  static constexpr double kTextSize = 8;

  // `fonts` must outlive the writer.
  TCaptionWriter(pdf::TPdfDocument& document, const TCaptionFonts& fonts);

  // The text the caption shows: CaptionText with the file's name, or with "File N"
  // when the name cannot be drawn.
  std::u32string TextOf(const TFrameCaption& caption) const;
  // Draws `text` centred in `band` on the canvas's page, in one line: at
  // kTextSize, or as much smaller as it takes to fit the band's width. Returns false
  // (drawing nothing) when the fonts cannot draw every character.
  bool Draw(pdf::TPdfCanvas& canvas, const TBox& band, std::u32string_view text);

 private:
  // The font (added to the document when first asked for) that draws `c` first;
  // null when none does.
  pdf::TPdfEmbeddedFont* FontFor(char32_t c);

  pdf::TPdfDocument& document_;
  const TCaptionFonts& fonts_;
  std::vector<pdf::TPdfEmbeddedFont*> embedded_;  // by font, null until used
};

}  // namespace tarnwell::jobs
