// The Pages tab's choices as the window keeps them: the numbers as the user sees
// them, in the unit the user picked, and what they make of the page layout.
//
// Lengths reach the layout as the command line's texts ("210.0x297.0mm",
// "10.0mm") read by the core's own parsers, so a choice made in the window and
// the same choice typed after tarnwell-convert's options give the same numbers,
// and so the same bytes.
//
// No widgets here: the window's Pages tab shows these values (pages_part.h), and
// the remembered settings keep them (remembered_settings.h).
#pragma once

#include "jobs/page_layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwell::ui {

// The units the paper's sides and the margin are shown in.
enum class TLengthUnit : std::uint8_t { Millimetre, Centimetre, Inch, Point };

// How a unit's numbers are written and stepped.
struct TUnitForm {
  const char* Name;  // as the command line writes it after a number: "mm", "cm", "in", "pt"
  int Decimals;      // the digits shown after the point
  double Step;       // one step of a spin box
};

[[nodiscard]] const TUnitForm& FormOf(TLengthUnit unit);
// The unit of that name (letter case aside); nothing for another text.
[[nodiscard]] std::optional<TLengthUnit> ParseUnit(std::string_view name);

// `number` in `unit` as the command line takes a length: "10.5mm", with the
// unit's decimals.
[[nodiscard]] std::string LengthText(double number, TLengthUnit unit);
// `points` (PDF units) as a number in `unit`, rounded to the unit's decimals.
[[nodiscard]] double InUnit(double points, TLengthUnit unit);

// The least and the greatest number a length may have in a unit: the core's
// limits, rounded inwards to the unit's decimals, so that every number a spin box
// between them holds is in range once it is read as the command line reads it.
struct TLengthRange {
  double Least = 0;
  double Most = 0;
};
[[nodiscard]] TLengthRange PaperSideRange(TLengthUnit unit);
[[nodiscard]] TLengthRange MarginRange(TLengthUnit unit);

// The paper choice that stands for a size of the user's own.
inline constexpr std::string_view kCustomPaper = "Custom";

struct TPageChoices {
  // Empty: no paper, each page as large as its content ("Frame size"); the name of
  // one of jobs::NamedPapers(); or kCustomPaper, the sides below.
  std::string Paper;
  // The custom paper's sides, in Unit.
  double CustomWidth = 210;
  double CustomHeight = 297;
  TLengthUnit Unit = TLengthUnit::Millimetre;
  // Used with a paper only.
  jobs::TOrientation Orientation = jobs::TOrientation::Auto;
  jobs::TFit Fit = jobs::TFit::Into;
  double Margin = 0;  // in Unit
  int Dpi = 72;
  // Frames a page; 1 x 1 is one frame a page, no grid.
  int Columns = 1;
  int Rows = 1;
  // Used with a paper or a grid only.
  bool Captions = false;

  [[nodiscard]] bool HasPaper() const { return !Paper.empty(); }
  [[nodiscard]] bool HasGrid() const { return Columns != 1 || Rows != 1; }
  // Orientation and fit mean something only on paper, captions only on paper or
  // in a grid: the window offers them then.
  [[nodiscard]] bool OrientationAndFitApply() const { return HasPaper(); }
  [[nodiscard]] bool CaptionsApply() const { return HasPaper() || HasGrid(); }
  bool operator==(const TPageChoices&) const = default;
};

// The paper choice as a text, as the remembered settings keep it: "Frame size",
// a paper's name, or the custom sides as the command line writes a size
// ("210.0x297.0mm").
[[nodiscard]] std::string PaperText(const TPageChoices& choices);
// Reads PaperText's text into `choices` (the custom sides in choices.Unit);
// false, with `choices` unchanged, for a text it does not read or a paper out of
// range.
bool TakePaperText(std::string_view text, TPageChoices& choices);

// The page layout the choices make. The default choices make the default layout,
// every page exactly its frame's size.
[[nodiscard]] jobs::TPageLayout LayoutOf(const TPageChoices& choices);

}  // namespace tarnwell::ui
