#include "ui/page_choices.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>

namespace tarnwell::ui {

namespace {

// Whole millimetres and points, tenths of a centimetre, hundredths of an inch:
// fine enough for paper and margins, and short enough for narrow boxes.
constexpr std::array<TUnitForm, 4> kForms = {{
    {"mm", 0, 1.0},
    {"cm", 1, 0.1},
    {"in", 2, 0.1},
    {"pt", 0, 1.0},
}};

constexpr std::string_view kFrameSize = "Frame size";

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// PDF units in one `unit`, as the core reads "1mm".
double PointsPer(TLengthUnit unit) {
  return jobs::ParseLength(std::string("1") + FormOf(unit).Name).value_or(1.0);
}

double Scale(TLengthUnit unit) { return std::pow(10.0, FormOf(unit).Decimals); }

// `number` with the unit's decimals, without the unit.
std::string NumberText(double number, TLengthUnit unit) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, FormOf(unit).Decimals);
  return std::string(text, written.ptr);
}

// The command line's text for a paper of two sides in `unit`: "210.0x297.0mm".
std::string SidesText(double width, double height, TLengthUnit unit) {
  return NumberText(width, unit) + "x" + LengthText(height, unit);
}

// From `least` towards `most`, the first number that `inRange` takes, in the
// unit's smallest steps (the rounding of the limits may land just outside).
double FirstInRange(double least, double most, TLengthUnit unit, const std::function<bool(double)>& inRange) {
  const double tick = 1.0 / Scale(unit);
  const double direction = most >= least ? 1.0 : -1.0;
  double number = least;
  for (int i = 0; i < 10 && !inRange(number); ++i) {
    number = std::round((number + direction * tick) * Scale(unit)) / Scale(unit);
  }
  return number;
}

}  // namespace

const TUnitForm& FormOf(TLengthUnit unit) { return kForms[static_cast<std::size_t>(unit)]; }

std::optional<TLengthUnit> ParseUnit(std::string_view name) {
  for (std::size_t i = 0; i < kForms.size(); ++i) {
    if (SameLetters(name, kForms[i].Name)) {
      return static_cast<TLengthUnit>(i);
    }
  }
  return std::nullopt;
}

std::string LengthText(double number, TLengthUnit unit) { return NumberText(number, unit) + FormOf(unit).Name; }

double InUnit(double points, TLengthUnit unit) { return std::round(points / PointsPer(unit) * Scale(unit)) / Scale(unit); }

TLengthRange PaperSideRange(TLengthUnit unit) {
  const auto inRange = [unit](double number) {
    const std::optional<double> side = jobs::ParseLength(LengthText(number, unit));
    return side && jobs::PaperProblem(jobs::TPaper{"", *side, *side}).empty();
  };
  const double least = std::ceil(jobs::kMinPaperSide / PointsPer(unit) * Scale(unit)) / Scale(unit);
  const double most = std::floor(jobs::kMaxPaperSide / PointsPer(unit) * Scale(unit)) / Scale(unit);
  return {FirstInRange(least, most, unit, inRange), FirstInRange(most, least, unit, inRange)};
}

TLengthRange MarginRange(TLengthUnit unit) {
  const auto inRange = [unit](double number) {
    const std::optional<double> margin = jobs::ParseLength(LengthText(number, unit));
    return margin && jobs::MarginProblem(*margin).empty();
  };
  const double most = std::floor(jobs::kMaxMargin / PointsPer(unit) * Scale(unit)) / Scale(unit);
  return {0, FirstInRange(most, 0, unit, inRange)};
}

std::string PaperText(const TPageChoices& choices) {
  if (!choices.HasPaper()) {
    return std::string(kFrameSize);
  }
  if (choices.Paper == kCustomPaper) {
    return SidesText(choices.CustomWidth, choices.CustomHeight, choices.Unit);
  }
  return choices.Paper;
}

bool TakePaperText(std::string_view text, TPageChoices& choices) {
  if (text == kFrameSize) {
    choices.Paper.clear();
    return true;
  }
  const std::optional<jobs::TPaper> paper = jobs::ParsePaper(text);
  if (!paper || !jobs::PaperProblem(*paper).empty()) {
    return false;
  }
  if (!paper->Name.empty()) {
    choices.Paper = paper->Name;
    return true;
  }
  const TLengthRange range = PaperSideRange(choices.Unit);
  choices.Paper = std::string(kCustomPaper);
  choices.CustomWidth = std::clamp(InUnit(paper->Width, choices.Unit), range.Least, range.Most);
  choices.CustomHeight = std::clamp(InUnit(paper->Height, choices.Unit), range.Least, range.Most);
  return true;
}

jobs::TPageLayout LayoutOf(const TPageChoices& choices) {
  jobs::TPageLayout layout;
  if (choices.HasPaper()) {
    // A text the parser does not read gives a paper with no sides, which the
    // layout's check then refuses: never a layout other than the one shown.
    layout.Paper = jobs::ParsePaper(PaperText(choices)).value_or(jobs::TPaper{});
    layout.Orientation = choices.Orientation;
    layout.Fit = choices.Fit;
  }
  layout.Margin = jobs::ParseLength(LengthText(choices.Margin, choices.Unit)).value_or(-1);
  layout.Dpi = choices.Dpi;
  if (choices.HasGrid()) {
    layout.Columns = choices.Columns;
    layout.Rows = choices.Rows;
  }
  layout.Captions = choices.Captions && choices.CaptionsApply();
  return layout;
}

}  // namespace tarnwell::ui
