// The "Pages" tab of the document settings: where frames go on pages. The
// paper (Frame size, the named sizes, or Custom... with its width and height),
// its orientation, the margin with the unit of every length on the tab, how
// frames are fitted, the resolution of a frame at its natural size, how many
// frames a page holds (columns x rows) and whether each gets a caption.
//
// The controls keep their values in range: spin boxes hold only numbers the
// core takes, in the unit shown, and a choice that means nothing with the others
// (an orientation without a paper, captions of one frame a page at frame size) is
// disabled and says why in its hint. What is left, a margin that leaves no room
// on the paper, is shown beside the controls, with the core's own words in the
// hint, as soon as it arises; Start refuses it (TMainForm).
//
// The widgets are built into the parent given, whose widget tree owns them. UI
// thread only.
#pragma once

#include "ui/page_choices.h"

#include "jobs/page_layout.h"

#include <QObject>
#include <QString>

#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QWidget;

namespace tarnwell::ui {

class TCheckBox;
class TLengthBox;

class TPagesPart final : public QObject {
  Q_OBJECT

 public:
  // Builds the tab's page inside `parent`, at the default choices.
  explicit TPagesPart(QWidget* parent);

  // The page holding the controls, for the settings' tabs. A running job
  // disables it as a whole: each control keeps its own state beneath.
  [[nodiscard]] QWidget* Page() const { return page_; }

  [[nodiscard]] TPageChoices Choices() const;
  void SetChoices(const TPageChoices& choices);
  // The layout the controls show.
  [[nodiscard]] jobs::TPageLayout Layout() const { return LayoutOf(Choices()); }

  // Why the layout cannot be used, in the core's words; empty when it can.
  [[nodiscard]] std::string Problem() const { return problem_; }
  // The same as a sentence, as the window shows it: "A margin of ... on A5."
  [[nodiscard]] QString ProblemSentence() const;
  // Puts the keyboard focus on the margin, which every lack of room involves.
  void FocusProblem();

  // The controls in the order Tab visits them.
  [[nodiscard]] std::vector<QWidget*> TabOrder() const;

 signals:
  // The layout became unusable, or usable again.
  void ProblemChanged(bool hasProblem);

 private:
  void OnPaperChosen();
  void OnUnitChosen();
  // Enables what applies, writes the hints, and looks for a problem.
  void Update();
  // The spin boxes' ranges, decimals and steps for `unit`.
  void SetUnitOfBoxes(TLengthUnit unit);
  // Shows the chosen paper's sides: the custom ones (editable), a named paper's,
  // or nothing at frame size.
  void ShowPaperSides();

  QWidget* page_ = nullptr;
  QComboBox* paperCombo_ = nullptr;
  TLengthBox* widthBox_ = nullptr;
  TLengthBox* heightBox_ = nullptr;
  QComboBox* orientationCombo_ = nullptr;
  QComboBox* fitCombo_ = nullptr;
  QDoubleSpinBox* marginBox_ = nullptr;
  QComboBox* unitCombo_ = nullptr;
  QSpinBox* dpiBox_ = nullptr;
  QSpinBox* columnsBox_ = nullptr;
  QSpinBox* rowsBox_ = nullptr;
  TCheckBox* captionsBox_ = nullptr;
  QLabel* problemLabel_ = nullptr;

  // The unit the lengths are shown in now.
  TLengthUnit unit_ = TLengthUnit::Millimetre;
  // The custom paper's sides in unit_, kept while another paper is chosen.
  double customWidth_ = 210;
  double customHeight_ = 297;
  // While the controls are being set from values, their signals change nothing.
  bool setting_ = false;
  std::string problem_;
};

}  // namespace tarnwell::ui
