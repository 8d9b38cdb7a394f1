// How frames are put on pages: the paper, its orientation, the margin, how frames
// are fitted, how many frames a page holds and whether each gets a caption.
//
// The default layout is the one every page has always had: exactly its frame's
// size, one pixel to one PDF unit. Every other layout only places the very same
// images differently (a viewer scales them); no pixel changes.
//
// The value types are plain so that a window can fill them from its controls, and
// each range is stated here together with a function that says, in one sentence,
// why a value lies outside it. The command line reads its texts into the same types
// with the Parse functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell::jobs {

// PDF units (1/72 inch) in one inch.
inline constexpr double kUnitsPerInch = 72;

enum class TOrientation : std::uint8_t {
  Auto,       // the paper turns to match each page's content, wider than high or not
  Portrait,   // the shorter side across
  Landscape,  // the longer side across
};

enum class TFit : std::uint8_t {
  Into,    // scaled to the room inside the margins (or the cell), aspect kept
  Shrink,  // scaled down only when larger than that room; smaller content keeps its size
  None,    // natural size, which may reach past the room
};

// A sheet of paper in PDF units, as it is named or given (its sides in any order).
struct TPaper {
  std::string Name;  // "A4", "Letter", ...; empty for a size given as W x H
  double Width = 0;
  double Height = 0;
  bool operator==(const TPaper&) const = default;
};

// The papers known by name: A3, A4, A5 (the PDF engine's own table), B5, Letter,
// Legal and Tabloid, each as portrait.
const std::vector<TPaper>& NamedPapers();

struct TPageLayout {
  // None: a page is as large as its content at natural size (a frame, or a grid of
  // cells), plus the margin.
  std::optional<TPaper> Paper;
  TOrientation Orientation = TOrientation::Auto;
  // The same on every side, PDF units.
  double Margin = 0;
  TFit Fit = TFit::Into;
  // Pixels an inch at natural size: 72 makes one pixel one PDF unit.
  double Dpi = 72;
  // Frames a page in a grid of Columns x Rows cells, in reading order; 0 x 0 is no
  // grid: one frame a page.
  int Columns = 0;
  int Rows = 0;
  // A small line under each frame: the file's name, the frame's number and time.
  bool Captions = false;

  bool HasGrid() const { return Columns > 0 && Rows > 0; }
  // Every page exactly its frame's size, as without any of these choices.
  bool IsFrameSize() const;
  bool operator==(const TPageLayout&) const = default;
};

// The ranges the values must keep.
inline constexpr double kMinDpi = 1;
inline constexpr double kMaxDpi = 10000;
inline constexpr int kMinGridSide = 1;
inline constexpr int kMaxGridSide = 100;
// A paper's sides: PDF 1.3's smallest and largest page (3 units, 200 inches).
inline constexpr double kMinPaperSide = 3;
inline constexpr double kMaxPaperSide = 14400;
inline constexpr double kMaxMargin = 7200;

// The room the layout keeps between cells of a grid, and for a caption under a
// frame, PDF units.
inline constexpr double kCellGap = 6;
inline constexpr double kCaptionBand = 12;

// Why each value is out of range, in one sentence; empty when it is in range.
std::string DpiProblem(double dpi);
std::string GridProblem(int columns, int rows);
std::string PaperProblem(const TPaper& paper);
std::string MarginProblem(double margin);
// Why `layout` cannot be used: the first value out of range, or a paper that leaves
// no room inside its margins (or for its grid's cells and captions), or captions
// without a paper or a grid to put them in. Empty when it can be used.
std::string LayoutProblem(const TPageLayout& layout);

// The accepted forms, for messages that refuse a text.
inline constexpr const char* kPaperForms =
    "A3, A4, A5, B5, Letter, Legal or Tabloid (any letter case), or WxH with a unit of mm, cm, in or pt "
    "(pt if none), e.g. 210x297mm";
inline constexpr const char* kLengthForms = "a number with a unit of mm, cm, in or pt (pt if none), e.g. 10mm";
inline constexpr const char* kGridForms = "CxR, columns and rows from 1 to 100, e.g. 3x4";
inline constexpr const char* kDpiForms = "a number from 1 to 10000, e.g. 300";
inline constexpr const char* kOrientationForms = "portrait, landscape or auto";
inline constexpr const char* kFitForms = "into, shrink or none";

// Texts as a user types them. Each gives nothing for a text it does not read; the
// values may still be out of range (see the Problem functions).
// A named paper in any letter case, or "WxH" with an optional unit after the
// height (mm, cm, in, pt; pt when none): "a4", "210x297mm", "8.5x11in".
std::optional<TPaper> ParsePaper(std::string_view text);
// A length: "10mm", "0.5in", "12" (pt).
std::optional<double> ParseLength(std::string_view text);
// "3x4": columns, then rows.
std::optional<std::pair<int, int>> ParseGrid(std::string_view text);
// A plain number such as "300" or "96.5".
std::optional<double> ParseNumber(std::string_view text);
std::optional<TOrientation> ParseOrientation(std::string_view text);
std::optional<TFit> ParseFit(std::string_view text);

}  // namespace tarnwell::jobs
