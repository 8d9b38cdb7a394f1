#include "jobs/captions.h"

#include <array>
#include <exception>
#include <utility>

#include "pdf/canvas.h"
#include "pdf/document.h"
#include "pdf/truetype.h"
#include "platform/data_files.h"

namespace tarnwell::jobs {

namespace {

// The fonts, in the order they are tried, as Debian installs them
// (fonts-dejavu-core, fonts-droid-fallback) below a data folder.
constexpr std::array<const char*, 2> kFontFiles = {
    "fonts/truetype/dejavu/DejaVuSans.ttf",
    "fonts/truetype/droid/DroidSansFallbackFull.ttf",
};

// The ranges of SetLeftToRight, first and last character.
constexpr std::pair<char32_t, char32_t> kLeftToRight[] = {
    {0x0020, 0x007E},    // Basic Latin
    {0x00A0, 0x02FF},    // Latin-1, Latin Extended A and B, IPA, spacing modifiers
    {0x0370, 0x03FF},    // Greek
    {0x0400, 0x052F},    // Cyrillic and its supplement
    {0x0531, 0x058A},    // Armenian
    {0x10A0, 0x10FF},    // Georgian
    {0x1E00, 0x1FFF},    // Latin Extended Additional, Greek Extended
    {0x2010, 0x2027},    // punctuation (not the spaces and marks that steer direction)
    {0x2030, 0x205E},    // more punctuation
    {0x2070, 0x209F},    // superscripts and subscripts
    {0x20A0, 0x20CF},    // currency
    {0x2100, 0x23FF},    // letterlike, number forms, arrows, mathematics, technical
    {0x2460, 0x27BF},    // enclosed, boxes, blocks, shapes, symbols, dingbats
    {0x2C60, 0x2C7F},    // Latin Extended C
    {0x2E80, 0x2FDF},    // CJK radicals
    {0x3000, 0x303F},    // CJK punctuation
    {0x3040, 0x30FF},    // Hiragana, Katakana
    {0x3100, 0x312F},    // Bopomofo
    {0x3131, 0x318E},    // Hangul letters (compatibility forms, not combining)
    {0x31A0, 0x31FF},    // Bopomofo extended, CJK strokes, Katakana extension
    {0x3200, 0x4DBF},    // enclosed CJK, compatibility, Han extension A
    {0x4E00, 0x9FFF},    // Han
    {0xA720, 0xA7FF},    // Latin Extended D
    {0xAC00, 0xD7A3},    // Hangul syllables
    {0xF900, 0xFAFF},    // Han compatibility
    {0xFE30, 0xFE4F},    // CJK compatibility forms
    {0xFF01, 0xFFEE},    // half and full width forms
    {0x20000, 0x3134F},  // Han extensions B to G
};

// The captions' own characters, besides a file's name.
constexpr std::u32string_view kOwnCharacters = U"File 0123456789 \u00B7 / . s";

std::u32string Ascii(std::string_view text) { return std::u32string(text.begin(), text.end()); }

}  // namespace

std::u32string CaptionText(const TFrameCaption& caption, std::u32string_view name) {
  std::u32string text(name);
  text += U" \u00B7 ";
  text += Ascii(std::to_string(caption.FrameNumber) + " / " + std::to_string(caption.FrameCount));
  if (caption.StartTime) {
    // GIF delays are hundredths of a second, so two decimals show the time exactly.
    const std::uint64_t hundredths = (*caption.StartTime + 5) / 10;
    const std::uint64_t fraction = hundredths % 100;
    text += U" \u00B7 ";
    text += Ascii(std::to_string(hundredths / 100) + "." + (fraction < 10 ? "0" : "") + std::to_string(fraction) +
                  " s");
  }
  return text;
}

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string decoded;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      c = lead & 0x1F;
      least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      c = lead & 0x0F;
      least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      c = lead & 0x07;
      least = 0x10000;
    } else {
      return std::nullopt;
    }
    if (at + length > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    decoded += c;
    at += length;
  }
  return decoded;
}

bool SetLeftToRight(char32_t c) {
  for (const auto& [first, last] : kLeftToRight) {
    if (c >= first && c <= last) return true;
  }
  return false;
}

TCaptionFonts::TCaptionFonts() {
  for (const char* file : kFontFiles) {
    if (std::optional<std::string> path = platform::FindDataFile(file)) fonts_.push_back({std::move(*path), nullptr});
  }
}

TCaptionFonts::TCaptionFonts(std::vector<std::shared_ptr<const pdf::TTrueTypeFont>> programs) {
  for (auto& program : programs) fonts_.push_back({"", std::move(program)});
}

const std::shared_ptr<const pdf::TTrueTypeFont>& TCaptionFonts::Program(std::size_t index) const {
  TFont& font = fonts_[index];
  if (!font.Path.empty()) {
    const std::string path = std::exchange(font.Path, std::string());
    if (std::optional<std::vector<std::uint8_t>> bytes = platform::ReadWholeFile(path)) {
      try {
        auto program = std::make_shared<const pdf::TTrueTypeFont>(std::move(*bytes));
        if (program->Embeddable()) font.Program = std::move(program);
      } catch (const std::exception&) {
        // A font file that is no usable TrueType font is passed over like a missing one.
      }
    }
  }
  return font.Program;
}

std::size_t TCaptionFonts::FontFor(char32_t c) const {
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    const auto& program = Program(i);
    if (program && program->GlyphFor(c) != 0) return i;
  }
  return fonts_.size();
}

bool TCaptionFonts::CanDraw(std::u32string_view text) const {
  for (const char32_t c : text) {
    if (!SetLeftToRight(c) || FontFor(c) == fonts_.size()) return false;
  }
  return true;
}

bool TCaptionFonts::Usable() const { return CanDraw(kOwnCharacters); }

TCaptionWriter::TCaptionWriter(pdf::TPdfDocument& document, const TCaptionFonts& fonts)
    : document_(document), fonts_(fonts), embedded_(fonts.Count(), nullptr) {}

std::u32string TCaptionWriter::TextOf(const TFrameCaption& caption) const {
  const std::size_t slash = caption.Path.find_last_of('/');
  const std::string_view name =
      slash == std::string::npos ? std::string_view(caption.Path) : std::string_view(caption.Path).substr(slash + 1);
  const std::optional<std::u32string> decoded = DecodeUtf8(name);
  if (decoded && !decoded->empty() && fonts_.CanDraw(*decoded)) return CaptionText(caption, *decoded);
  return CaptionText(caption, Ascii("File " + std::to_string(caption.ItemNumber)));
}

pdf::TPdfEmbeddedFont* TCaptionWriter::FontFor(char32_t c) {
  const std::size_t index = fonts_.FontFor(c);
  if (index >= embedded_.size()) return nullptr;
  if (embedded_[index] == nullptr) embedded_[index] = document_.AddFont(fonts_.Program(index));
  return embedded_[index]->Covers(c) ? embedded_[index] : nullptr;
}

bool TCaptionWriter::Draw(pdf::TPdfCanvas& canvas, const TBox& band, std::u32string_view text) {
  if (!fonts_.CanDraw(text)) return false;
  // The text in runs of one font each.
  std::vector<std::pair<pdf::TPdfEmbeddedFont*, std::u32string>> runs;
  for (const char32_t c : text) {
    pdf::TPdfEmbeddedFont* const font = FontFor(c);
    if (font == nullptr) return false;
    if (runs.empty() || runs.back().first != font) runs.emplace_back(font, std::u32string());
    runs.back().second += c;
  }
  double width = 0;
  for (const auto& [font, run] : runs) width += font->Width(run, kTextSize);
  const double size = width > band.Width && width > 0 ? kTextSize * band.Width / width : kTextSize;
  width = width * size / kTextSize;
  // The baseline leaves the band's top 2 units and a capital letter's height free
  // above it, the descenders room below.
  const double baseline = band.Y + band.Height - 2 - size * 0.8;
  canvas.BeginText(band.X + (band.Width - width) / 2, baseline);
  // Black, in the colour space the images use too.
  canvas.SetFillRgb(0, 0, 0);
  for (const auto& [font, run] : runs) canvas.ShowText(*font, size, run);
  canvas.EndText();
  return true;
}

}  // namespace tarnwell::jobs
