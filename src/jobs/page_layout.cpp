#include "jobs/page_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "jobs/page_geometry.h"
#include "pdf/document.h"

namespace tarnwell::jobs {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return Lower(x) == Lower(y);
         });
}

TPaper EnginePaper(const char* name, pdf::TPaperSize size) {
  const pdf::TPaperDimensions sides = pdf::PaperDimensions(size);
  return TPaper{name, static_cast<double>(sides.Width), static_cast<double>(sides.Height)};
}

// PDF units in one of each unit a length may carry.
struct TUnit {
  std::string_view Name;
  double Units;
};
constexpr TUnit kUnits[] = {
    {"mm", kUnitsPerInch / 25.4}, {"cm", kUnitsPerInch / 2.54}, {"in", kUnitsPerInch}, {"pt", 1}};

// Splits a trailing unit off `text`; the unit's size in PDF units, 1 when there is
// none, nothing for letters that name no unit.
std::optional<double> TakeUnit(std::string_view& text) {
  std::size_t end = text.size();
  while (end > 0 && ((text[end - 1] >= 'a' && text[end - 1] <= 'z') || (text[end - 1] >= 'A' && text[end - 1] <= 'Z'))) {
    --end;
  }
  const std::string_view unit = text.substr(end);
  text = text.substr(0, end);
  if (unit.empty()) return 1.0;
  for (const TUnit& known : kUnits) {
    if (SameLetters(unit, known.Name)) return known.Units;
  }
  return std::nullopt;
}

// "12", "0.5", "10." or ".5": digits with at most one point; no sign, no exponent.
std::optional<double> PlainNumber(std::string_view text) {
  if (text.empty() || text == ".") return std::nullopt;
  if (std::count(text.begin(), text.end(), '.') > 1) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; })) {
    return std::nullopt;
  }
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<int> PlainInteger(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// "WxH" split at its one "x" (or "X").
std::optional<std::pair<std::string_view, std::string_view>> SplitAtX(std::string_view text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos || text.find_first_of("xX", x + 1) != std::string_view::npos) return std::nullopt;
  return std::pair{text.substr(0, x), text.substr(x + 1)};
}

// A length as a short text for messages: "0.5", "12".
std::string UnitsText(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  std::string shown(text, result.ptr);
  while (shown.find('.') != std::string::npos && (shown.back() == '0' || shown.back() == '.')) {
    const bool point = shown.back() == '.';
    shown.pop_back();
    if (point) break;
  }
  return shown;
}

}  // namespace

const std::vector<TPaper>& NamedPapers() {
  static const std::vector<TPaper> papers = {
      EnginePaper("A3", pdf::TPaperSize::A3),
      EnginePaper("A4", pdf::TPaperSize::A4),
      EnginePaper("A5", pdf::TPaperSize::A5),
      // ISO B5, 176 x 250 mm, rounded to whole units as the engine's sizes are.
      TPaper{"B5", 499, 709},
      EnginePaper("Letter", pdf::TPaperSize::Letter),
      EnginePaper("Legal", pdf::TPaperSize::Legal),
      TPaper{"Tabloid", 792, 1224},
  };
  return papers;
}

bool TPageLayout::IsFrameSize() const {
  return !Paper && !HasGrid() && Margin == 0 && Dpi == kUnitsPerInch && !Captions;
}

std::string DpiProblem(double dpi) {
  if (!(dpi >= kMinDpi && dpi <= kMaxDpi)) {
    return "the resolution " + UnitsText(dpi) + " dpi is outside 1 to 10000";
  }
  return {};
}

std::string GridProblem(int columns, int rows) {
  if (columns < kMinGridSide || columns > kMaxGridSide || rows < kMinGridSide || rows > kMaxGridSide) {
    return "a grid of " + std::to_string(columns) + " x " + std::to_string(rows) +
           " frames has a side outside 1 to 100";
  }
  return {};
}

std::string PaperProblem(const TPaper& paper) {
  const auto inRange = [](double side) { return side >= kMinPaperSide && side <= kMaxPaperSide; };
  if (!inRange(paper.Width) || !inRange(paper.Height)) {
    return "a paper of " + UnitsText(paper.Width) + " x " + UnitsText(paper.Height) +
           " pt has a side outside 3 to 14400 pt (200 in)";
  }
  return {};
}

std::string MarginProblem(double margin) {
  if (!(margin >= 0 && margin <= kMaxMargin)) {
    return "a margin of " + UnitsText(margin) + " pt is outside 0 to 7200 pt (100 in)";
  }
  return {};
}

std::string LayoutProblem(const TPageLayout& layout) {
  if (std::string problem = DpiProblem(layout.Dpi); !problem.empty()) return problem;
  if (layout.Columns != 0 || layout.Rows != 0) {
    if (std::string problem = GridProblem(layout.Columns, layout.Rows); !problem.empty()) return problem;
  }
  if (std::string problem = MarginProblem(layout.Margin); !problem.empty()) return problem;
  if (layout.Paper) {
    if (std::string problem = PaperProblem(*layout.Paper); !problem.empty()) return problem;
  }
  if (layout.Captions && !layout.Paper && !layout.HasGrid()) {
    return "captions need a paper size or a grid to be put in";
  }
  if (layout.Paper && !TPageGeometry::LeavesRoom(layout)) {
    const std::string paper = layout.Paper->Name.empty()
                                  ? UnitsText(layout.Paper->Width) + " x " + UnitsText(layout.Paper->Height) + " pt"
                                  : layout.Paper->Name;
    std::string what = "a margin of " + UnitsText(layout.Margin) + " pt";
    if (layout.HasGrid()) {
      what += " and a grid of " + std::to_string(layout.Columns) + " x " + std::to_string(layout.Rows);
    }
    if (layout.Captions) what += " with captions";
    return what + (layout.HasGrid() ? " leave" : " leaves") + " no room for frames on " + paper;
  }
  return {};
}

std::optional<TPaper> ParsePaper(std::string_view text) {
  for (const TPaper& paper : NamedPapers()) {
    if (SameLetters(text, paper.Name)) return paper;
  }
  std::optional<double> unit = TakeUnit(text);
  const auto sides = SplitAtX(text);
  if (!unit || !sides) return std::nullopt;
  const std::optional<double> width = PlainNumber(sides->first);
  const std::optional<double> height = PlainNumber(sides->second);
  if (!width || !height) return std::nullopt;
  return TPaper{"", *width * *unit, *height * *unit};
}

std::optional<double> ParseLength(std::string_view text) {
  const std::optional<double> unit = TakeUnit(text);
  const std::optional<double> number = PlainNumber(text);
  if (!unit || !number) return std::nullopt;
  return *number * *unit;
}

std::optional<std::pair<int, int>> ParseGrid(std::string_view text) {
  const auto sides = SplitAtX(text);
  if (!sides) return std::nullopt;
  const std::optional<int> columns = PlainInteger(sides->first);
  const std::optional<int> rows = PlainInteger(sides->second);
  if (!columns || !rows) return std::nullopt;
  return std::pair{*columns, *rows};
}

std::optional<double> ParseNumber(std::string_view text) { return PlainNumber(text); }

std::optional<TOrientation> ParseOrientation(std::string_view text) {
  if (SameLetters(text, "auto")) return TOrientation::Auto;
  if (SameLetters(text, "portrait")) return TOrientation::Portrait;
  if (SameLetters(text, "landscape")) return TOrientation::Landscape;
  return std::nullopt;
}

std::optional<TFit> ParseFit(std::string_view text) {
  if (SameLetters(text, "into")) return TFit::Into;
  if (SameLetters(text, "shrink")) return TFit::Shrink;
  if (SameLetters(text, "none")) return TFit::None;
  return std::nullopt;
}

}  // namespace tarnwell::jobs
