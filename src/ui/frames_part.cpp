/*
 * Builds the Frames tab and turns its values into the core's frame choices and a problem text.
 * FrameChoicesOf and FrameSettingsProblem work on a TFrameSettings value alone, so stored settings
 * can be judged without the tab; TFramesPart reads its widgets into such a value with Settings().
 * Each edit of the list, the step or First frame only runs Update, which enables or disables the
 * list and step, refreshes the warning sign and emits ProblemChanged when ReplaceProblem returns
 * true.
 */
#include "ui/frames_part.h"

#include "ui/toolkit/buttons.h"
#include "ui/toolkit/look.h"
#include "ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QWidget>

namespace tarnwell::ui {

namespace {

// A list written only of spaces is no list: every frame.
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A right-aligned caption whose mnemonic, such as the m of Fra&mes, moves the keyboard focus to
// its buddy control.
QLabel* MakeFieldLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy) {
  QLabel* label = MakeLabel(parent, name, caption);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setBuddy(buddy);
  return label;
}

// The unit the spin box shows after its value: 1 frame, but 2 frames.
QString EverySuffix(int every) { return every == 1 ? QStringLiteral(" frame") : QStringLiteral(" frames"); }

}  // namespace

// FirstOnly overrides the list and the step, which keep their typed values but are not used.
jobs::TFrameChoices FrameChoicesOf(const TFrameSettings& settings) {
  jobs::TFrameChoices choices;
  if (settings.FirstOnly) {
    // As the command line's --first: the list "1", nothing to step through.
    choices.Frames = jobs::ParseFrameList("1");
  } else {
    // A blank list, or one the core rejects, leaves Frames untouched; the reason for a rejection
    // comes from FrameSettingsProblem, not from here.
    if (!Blank(settings.List) && jobs::FrameListProblem(settings.List).empty()) {
      choices.Frames = jobs::ParseFrameList(settings.List);
    }
    choices.Every = settings.Every;
  }
  choices.SkipRepeats = settings.SkipRepeats;
  return choices;
}

// The list is checked first and then the step, so a bad list hides a bad step; with FirstOnly
// neither is used, so nothing can be wrong.
std::string FrameSettingsProblem(const TFrameSettings& settings) {
  if (settings.FirstOnly) {
    return {};
  }
  // An empty or all-space list means every frame and needs no check.
  if (!Blank(settings.List)) {
    if (std::string problem = jobs::FrameListProblem(settings.List); !problem.empty()) {
      return problem;
    }
  }
  return jobs::EveryProblem(settings.Every);
}

TFramesPart::TFramesPart(QWidget* parent) {
  page_ = new QWidget(parent);
  page_->setObjectName(QStringLiteral("sTabSheetFrames"));

  listEdit_ = new QLineEdit(page_);
  listEdit_->setObjectName(QStringLiteral("sEditFrames"));
  listEdit_->setAccessibleName(QStringLiteral("Frames"));
  listEdit_->setPlaceholderText(QStringLiteral("every frame, or e.g. 1,4-6,10-"));
  // Digits, commas, dashes and spaces: what a list is written of.
  listEdit_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9, -]*")), listEdit_));
  listEdit_->setToolTip(HintHtml(QStringLiteral(
      "<qt>The frames of each file that become pages, counted from 1: 1,4-6,10- takes frame 1, frames 4 to 6 "
      "and frame 10 to the last. Empty: every frame. A file with fewer frames gives what the list reaches, "
      "and is named.</qt>")));
  everyBox_ = new QSpinBox(page_);
  everyBox_->setObjectName(QStringLiteral("sSpinEditEvery"));
  everyBox_->setAccessibleName(QStringLiteral("Every"));
  everyBox_->setRange(1, kMostEvery);
  everyBox_->setValue(1);
  everyBox_->setSuffix(EverySuffix(1));
  // With keyboard tracking off, valueChanged fires on Enter, on leaving the box or on an arrow
  // step, not at each digit, so Update never judges a half-typed number.
  everyBox_->setKeyboardTracking(false);
  everyBox_->setToolTip(HintHtml(QStringLiteral(
      "<qt>Of the frames listed, the first and every Nth after it: 2 frames keeps every second frame, "
      "1 frame keeps them all.</qt>")));
  firstOnlyBox_ = new TCheckBox(page_, QStringLiteral("sCheckBoxFirstFrame"), QStringLiteral("First frame &only"));
  firstOnlyBox_->setAccessibleName(QStringLiteral("First frame only"));
  firstOnlyBox_->setToolTip(HintHtml(QStringLiteral("<qt>Only the first frame of each file: a still of every "
                                                    "animation.</qt>")));
  skipRepeatsBox_ =
      new TCheckBox(page_, QStringLiteral("sCheckBoxSkipRepeats"), QStringLiteral("S&kip repeated frames"));
  skipRepeatsBox_->setAccessibleName(QStringLiteral("Skip repeated frames"));
  skipRepeatsBox_->setToolTip(HintHtml(QStringLiteral(
      "<qt>A frame that looks exactly like the one before it (as shown, with Frames as shown) becomes no page; "
      "its time is added to that page's, for a slideshow.</qt>")));
  problemLabel_ = MakeWarningSign(page_, "sLabelFramesProblem");

  // The list across the tab; the step with First frame only; Skip repeated
  // frames below them.
  auto* grid = new QGridLayout(page_);
  grid->setHorizontalSpacing(5);
  grid->addWidget(MakeFieldLabel(page_, "sLabelFrames", QStringLiteral("Fra&mes:"), listEdit_), 0, 0);
  auto* listRow = new QHBoxLayout();
  listRow->setSpacing(5);
  listRow->addWidget(listEdit_, 1);
  listRow->addWidget(problemLabel_);
  grid->addLayout(listRow, 0, 1);
  grid->addWidget(MakeFieldLabel(page_, "sLabelEvery", QStringLiteral("Ever&y:"), everyBox_), 1, 0);
  auto* everyRow = new QHBoxLayout();
  everyRow->setSpacing(12);
  everyRow->addWidget(everyBox_);
  everyRow->addWidget(firstOnlyBox_);
  everyRow->addStretch(1);
  grid->addLayout(everyRow, 1, 1);
  grid->addWidget(skipRepeatsBox_, 2, 1);
  grid->setColumnStretch(1, 1);
  // The empty row under the controls takes the spare height, keeping the rows at the top; column 1
  // takes the spare width.
  grid->setRowStretch(3, 1);

  // Skip repeated frames has no connection here: it affects neither what is enabled nor the
  // problem.
  connect(listEdit_, &QLineEdit::textChanged, this, &TFramesPart::Update);
  // The suffix follows the value, so 1 reads "1 frame" and 3 reads "3 frames".
  connect(everyBox_, &QSpinBox::valueChanged, this, [this](int every) {
    everyBox_->setSuffix(EverySuffix(every));
    Update();
  });
  connect(firstOnlyBox_, &QCheckBox::toggled, this, &TFramesPart::Update);
  // Runs once so that the enabled state and the warning match the defaults before any edit.
  Update();
}

TFrameSettings TFramesPart::Settings() const {
  return {listEdit_->text().toStdString(), everyBox_->value(), firstOnlyBox_->isChecked(),
          skipRepeatsBox_->isChecked()};
}

void TFramesPart::SetSettings(const TFrameSettings& settings) {
  listEdit_->setText(QString::fromStdString(settings.List));
  everyBox_->setValue(settings.Every);
  firstOnlyBox_->setChecked(settings.FirstOnly);
  skipRepeatsBox_->setChecked(settings.SkipRepeats);
  // Update runs here as well, so the warning matches the new settings even when none of the
  // setters emitted a change.
  Update();
}

QString TFramesPart::ProblemSentence() const { return Sentence(problem_); }

void TFramesPart::FocusProblem() { listEdit_->setFocus(Qt::OtherFocusReason); }

std::vector<QWidget*> TFramesPart::TabOrder() const {
  return {listEdit_, everyBox_, firstOnlyBox_, skipRepeatsBox_};
}

void TFramesPart::Update() {
  // The first frame alone leaves nothing to list or to step through.
  listEdit_->setEnabled(!firstOnlyBox_->isChecked());
  everyBox_->setEnabled(!firstOnlyBox_->isChecked());
  // The problem is judged on the values as they stand, by the same function used for stored
  // settings.
  const std::string problem = FrameSettingsProblem(Settings());
  ShowWarning(problemLabel_, Sentence(problem));
  // ProblemChanged is emitted only when ReplaceProblem returns true.
  if (ReplaceProblem(problem_, problem)) {
    emit ProblemChanged(!problem_.empty());
  }
}

}  // namespace tarnwell::ui
