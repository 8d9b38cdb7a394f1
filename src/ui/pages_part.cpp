/*
 * Builds the Pages tab's controls and keeps them in step with a TPageChoices value. Choices()
 * reads the combos and boxes, plus the remembered custom sides, back into choices. SetChoices()
 * writes them with setting_ raised, so the controls' signals neither store values nor recalculate
 * halfway. A paper or unit change first passes through OnPaperChosen() or OnUnitChosen(), which
 * redisplay the sides and convert the lengths. Every change ends in Update(), which enables what
 * applies, rewrites the hints and asks the core for a layout problem.
 */
#include "ui/pages_part.h"

#include "ui/toolkit/buttons.h"
#include "ui/toolkit/look.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace tarnwell::ui {

// A length in a spin box that can also show nothing: the paper's sides at frame
// size, where there is no paper to measure.
class TLengthBox final : public QDoubleSpinBox {
 public:
  explicit TLengthBox(QWidget* parent) : QDoubleSpinBox(parent) {}

  // Only the text is hidden: the value and the range stay, so the custom sides kept in a blank box
  // reappear unchanged once Custom... is chosen.
  void SetBlank(bool blank) {
    if (blank_ != blank) {
      blank_ = blank;
      setSuffix(suffix());  // shows the text anew
    }
  }

  // As wide blank as with a number: the row does not jump when a paper is chosen.
  QSize sizeHint() const override { return Unblanked([this] { return QDoubleSpinBox::sizeHint(); }); }
  QSize minimumSizeHint() const override {
    return Unblanked([this] { return QDoubleSpinBox::minimumSizeHint(); });
  }

 protected:
  // Any value reads as an empty text while blank_ is set.
  QString textFromValue(double value) const override {
    return blank_ ? QString() : QDoubleSpinBox::textFromValue(value);
  }

 private:
  template <class Measure>
  QSize Unblanked(Measure measure) const {
    // blank_ is cleared only while the hint is measured, so the width comes from the number's
    // text; it is mutable because the size hints are const.
    const bool blank = std::exchange(blank_, false);
    const QSize size = measure();
    blank_ = blank;
    return size;
  }

  // Set at frame size by ShowPaperSides().
  mutable bool blank_ = false;
};

namespace {

// The least room between the groups of one row.
constexpr int kGroupGap = 12;

// Appended to the orientation and fit hints when no paper is chosen; the leading space separates
// it from the hint's last sentence.
const QString kNeedsPaper = QStringLiteral(" Needs a paper: at frame size each page is as large as its content.");

// The buddy takes the focus when the caption's mnemonic (the letter after &) is pressed.
QLabel* MakeFieldLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy) {
  QLabel* label = MakeLabel(parent, name, caption);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setBuddy(buddy);
  return label;
}

QComboBox* MakeCombo(QWidget* parent, const char* name, const QString& accessibleName) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setAccessibleName(accessibleName);
  return combo;
}

// Without keyboard tracking, valueChanged fires only when typing ends (Enter or the focus
// leaving), so Update() never sees a half-typed number.
template <class Box>
Box* MakeSpinBox(QWidget* parent, const char* name, const QString& accessibleName) {
  auto* box = new Box(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setAccessibleName(accessibleName);
  box->setKeyboardTracking(false);
  box->setAccelerated(true);
  return box;
}

// Uses the unit's decimals, the same digits the boxes show; with one decimal, 297 reads "297.0".
QString Number(double value, TLengthUnit unit) { return QString::number(value, 'f', FormOf(unit).Decimals); }

QString UnitName(TLengthUnit unit) { return QString::fromLatin1(FormOf(unit).Name); }

}  // namespace

TPagesPart::TPagesPart(QWidget* parent) {
  page_ = new QWidget(parent);
  page_->setObjectName(QStringLiteral("sTabSheetPages"));

  paperCombo_ = MakeCombo(page_, "sComboBoxPaper", QStringLiteral("Paper"));
  // The empty data is what Choices() turns into an empty Paper, meaning no paper.
  paperCombo_->addItem(QStringLiteral("Frame size"), QString());
  for (const jobs::TPaper& paper : jobs::NamedPapers()) {
    paperCombo_->addItem(QString::fromStdString(paper.Name), QString::fromStdString(paper.Name));
  }
  // The shown label "Custom..." differs from its data, kCustomPaper, which is what Choices() and
  // findData() compare.
  paperCombo_->addItem(QStringLiteral("Custom..."), QString::fromLatin1(kCustomPaper.data(), kCustomPaper.size()));
  paperCombo_->setToolTip(HintHtml(QStringLiteral(
      "<qt>The paper every page has. At Frame size each page is exactly as large as its frame (or its "
      "frames per page), and a pixel is one point at 72 dpi.</qt>")));
  widthBox_ = MakeSpinBox<TLengthBox>(page_, "sSpinEditPaperWidth", QStringLiteral("Paper width"));
  heightBox_ = MakeSpinBox<TLengthBox>(page_, "sSpinEditPaperHeight", QStringLiteral("Paper height"));

  orientationCombo_ = MakeCombo(page_, "sComboBoxOrientation", QStringLiteral("Orientation"));
  // The enum's integer is the item's data: Choices() casts it back, and SetChoices() finds the
  // item by it.
  orientationCombo_->addItem(QStringLiteral("Auto"), static_cast<int>(jobs::TOrientation::Auto));
  orientationCombo_->addItem(QStringLiteral("Portrait"), static_cast<int>(jobs::TOrientation::Portrait));
  orientationCombo_->addItem(QStringLiteral("Landscape"), static_cast<int>(jobs::TOrientation::Landscape));
  fitCombo_ = MakeCombo(page_, "sComboBoxFit", QStringLiteral("Fit"));
  fitCombo_->addItem(QStringLiteral("Into"), static_cast<int>(jobs::TFit::Into));
  fitCombo_->addItem(QStringLiteral("Shrink"), static_cast<int>(jobs::TFit::Shrink));
  fitCombo_->addItem(QStringLiteral("None"), static_cast<int>(jobs::TFit::None));

  marginBox_ = MakeSpinBox<QDoubleSpinBox>(page_, "sSpinEditMargin", QStringLiteral("Margin"));
  unitCombo_ = MakeCombo(page_, "sComboBoxUnit", QStringLiteral("Unit"));
  for (const TLengthUnit unit :
       {TLengthUnit::Millimetre, TLengthUnit::Centimetre, TLengthUnit::Inch, TLengthUnit::Point}) {
    unitCombo_->addItem(UnitName(unit), static_cast<int>(unit));
  }
  unitCombo_->setToolTip(HintHtml(QStringLiteral("<qt>The unit of the margin and of the paper's sides</qt>")));
  dpiBox_ = MakeSpinBox<QSpinBox>(page_, "sSpinEditDpi", QStringLiteral("DPI"));
  // The core's limits, so any value the box holds is one the core takes; it starts at
  // kUnitsPerInch, where a pixel is one point.
  dpiBox_->setRange(static_cast<int>(jobs::kMinDpi), static_cast<int>(jobs::kMaxDpi));
  dpiBox_->setValue(static_cast<int>(jobs::kUnitsPerInch));
  dpiBox_->setToolTip(HintHtml(QStringLiteral(
      "<qt>Pixels an inch at a frame's natural size, 1 to 10000: at 72 a pixel is one point. It sizes the "
      "frames that are not scaled to fit, and the pages without paper.</qt>")));

  columnsBox_ = MakeSpinBox<QSpinBox>(page_, "sSpinEditColumns", QStringLiteral("Frames per page across"));
  rowsBox_ = MakeSpinBox<QSpinBox>(page_, "sSpinEditRows", QStringLiteral("Frames per page down"));
  for (QSpinBox* box : {columnsBox_, rowsBox_}) {
    // A value of 1 on both sides is the default, meaning one frame a page and no grid.
    box->setRange(jobs::kMinGridSide, jobs::kMaxGridSide);
    box->setValue(1);
  }
  columnsBox_->setToolTip(HintHtml(QStringLiteral(
      "<qt>Columns of frames on each page, 1 to 100, filled row by row in the frames' order. Every frame "
      "is drawn at one scale, so the frames of an animation line up.</qt>")));
  rowsBox_->setToolTip(HintHtml(QStringLiteral("<qt>Rows of frames on each page, 1 to 100; the last page may "
                                               "be partly empty.</qt>")));
  captionsBox_ = new TCheckBox(page_, QStringLiteral("sCheckBoxCaptions"), QStringLiteral("&Captions"));
  captionsBox_->setAccessibleName(QStringLiteral("Captions"));
  problemLabel_ = MakeWarningSign(page_, "sLabelPagesProblem");

  // Four rows, each a caption and its controls: the paper with its sides; its
  // orientation and the fit; the margin with the unit and the resolution; the
  // frames a page and their captions.
  auto* grid = new QGridLayout(page_);
  grid->setHorizontalSpacing(5);
  // A nullptr in fields stands for a kGroupGap space between groups. The first field must be a
  // widget, because it becomes the caption's buddy. The trailing stretch keeps the row packed to
  // the left.
  const auto addRow = [&](int row, const char* name, const QString& caption, const std::vector<QWidget*>& fields) {
    grid->addWidget(MakeFieldLabel(page_, name, caption, fields.front()), row, 0);
    auto* line = new QHBoxLayout();
    line->setSpacing(5);
    for (QWidget* field : fields) {
      if (field == nullptr) {
        line->addSpacing(kGroupGap);
      } else {
        line->addWidget(field);
      }
    }
    line->addStretch(1);
    grid->addLayout(line, row, 1);
  };
  QLabel* sidesBy = MakeLabel(page_, "sLabelPaperBy", QStringLiteral("x"));
  QLabel* gridBy = MakeLabel(page_, "sLabelGridBy", QStringLiteral("x"));
  QLabel* fitLabel = MakeFieldLabel(page_, "sLabelFit", QStringLiteral("Fi&t:"), fitCombo_);
  QLabel* dpiLabel = MakeFieldLabel(page_, "sLabelDpi", QStringLiteral("DP&I:"), dpiBox_);
  addRow(0, "sLabelPaper", QStringLiteral("&Paper:"), {paperCombo_, widthBox_, sidesBy, heightBox_});
  addRow(1, "sLabelOrientation", QStringLiteral("&Orientation:"), {orientationCombo_, nullptr, fitLabel, fitCombo_});
  addRow(2, "sLabelMargin", QStringLiteral("&Margin:"), {marginBox_, unitCombo_, nullptr, dpiLabel, dpiBox_});
  addRow(3, "sLabelPerPage", QStringLiteral("Pe&r page:"),
         {columnsBox_, gridBy, rowsBox_, nullptr, captionsBox_, problemLabel_});
  // Column 1 takes the spare width and the empty fifth row takes the spare height, so the four
  // rows stay at the top left.
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(4, 1);

  // The range must come before the values: a spin box clamps setValue() to its current range, and
  // the sides must not be clamped to the default one.
  SetUnitOfBoxes(unit_);
  widthBox_->setValue(customWidth_);
  heightBox_->setValue(customHeight_);
  // The paper combo starts on Frame size, so this blanks the sides.
  ShowPaperSides();

  // Skipped while setting_ is raised, so SetChoices() and the paper and unit handlers run Update()
  // once at their end instead of once per control.
  const auto update = [this] {
    if (!setting_) {
      Update();
    }
  };
  connect(paperCombo_, &QComboBox::currentIndexChanged, this, [this] {
    if (!setting_) {
      OnPaperChosen();
    }
  });
  connect(unitCombo_, &QComboBox::currentIndexChanged, this, [this] {
    if (!setting_) {
      OnUnitChosen();
    }
  });
  // The custom sides are kept as typed while another paper is shown.
  connect(widthBox_, &QDoubleSpinBox::valueChanged, this, [this, update](double value) {
    // While setting_ is raised, a named paper's sides shown by ShowPaperSides() are not taken as
    // custom sides.
    if (!setting_ && Choices().Paper == kCustomPaper) {
      customWidth_ = value;
    }
    update();
  });
  connect(heightBox_, &QDoubleSpinBox::valueChanged, this, [this, update](double value) {
    if (!setting_ && Choices().Paper == kCustomPaper) {
      customHeight_ = value;
    }
    update();
  });
  for (QComboBox* combo : {orientationCombo_, fitCombo_}) {
    connect(combo, &QComboBox::currentIndexChanged, this, update);
  }
  connect(marginBox_, &QDoubleSpinBox::valueChanged, this, update);
  for (QSpinBox* box : {dpiBox_, columnsBox_, rowsBox_}) {
    connect(box, &QSpinBox::valueChanged, this, update);
  }
  connect(captionsBox_, &QCheckBox::toggled, this, update);
  Update();
}

// The sides come from customWidth_ and customHeight_, not from the boxes, which show a named
// paper's sides while one is chosen.
TPageChoices TPagesPart::Choices() const {
  TPageChoices choices;
  choices.Paper = paperCombo_->currentData().toString().toStdString();
  choices.CustomWidth = customWidth_;
  choices.CustomHeight = customHeight_;
  choices.Unit = unit_;
  choices.Orientation = static_cast<jobs::TOrientation>(orientationCombo_->currentData().toInt());
  choices.Fit = static_cast<jobs::TFit>(fitCombo_->currentData().toInt());
  choices.Margin = marginBox_->value();
  choices.Dpi = dpiBox_->value();
  choices.Columns = columnsBox_->value();
  choices.Rows = rowsBox_->value();
  choices.Captions = captionsBox_->isChecked();
  return choices;
}

// The unit goes first, so the boxes' ranges and the clamping below use the incoming unit. An
// unknown paper, orientation or fit (findData() gives -1) falls back to the first item, so an
// unknown paper becomes Frame size. Margin, DPI, columns and rows are clamped by their boxes'
// ranges.
void TPagesPart::SetChoices(const TPageChoices& choices) {
  setting_ = true;
  unit_ = choices.Unit;
  unitCombo_->setCurrentIndex(unitCombo_->findData(static_cast<int>(unit_)));
  SetUnitOfBoxes(unit_);
  const TLengthRange sides = PaperSideRange(unit_);
  customWidth_ = std::clamp(choices.CustomWidth, sides.Least, sides.Most);
  customHeight_ = std::clamp(choices.CustomHeight, sides.Least, sides.Most);
  const int paper = paperCombo_->findData(QString::fromStdString(choices.Paper));
  paperCombo_->setCurrentIndex(std::max(paper, 0));
  orientationCombo_->setCurrentIndex(
      std::max(orientationCombo_->findData(static_cast<int>(choices.Orientation)), 0));
  fitCombo_->setCurrentIndex(std::max(fitCombo_->findData(static_cast<int>(choices.Fit)), 0));
  marginBox_->setValue(choices.Margin);
  dpiBox_->setValue(choices.Dpi);
  columnsBox_->setValue(choices.Columns);
  rowsBox_->setValue(choices.Rows);
  captionsBox_->setChecked(choices.Captions);
  // This runs after the paper index is set and while setting_ still holds, so the boxes show the
  // new paper without overwriting the custom sides.
  ShowPaperSides();
  setting_ = false;
  // One Update() for the whole set of choices, after setting_ drops.
  Update();
}

QString TPagesPart::ProblemSentence() const { return Sentence(problem_); }

void TPagesPart::FocusProblem() { marginBox_->setFocus(Qt::OtherFocusReason); }

std::vector<QWidget*> TPagesPart::TabOrder() const {
  return {paperCombo_, widthBox_, heightBox_, orientationCombo_, fitCombo_, marginBox_,
          unitCombo_,  dpiBox_,   columnsBox_, rowsBox_,         captionsBox_};
}

// The boxes fire valueChanged as they switch to the new paper's sides; setting_ keeps those values
// from being stored as custom sides and holds Update() back until the end.
void TPagesPart::OnPaperChosen() {
  setting_ = true;
  ShowPaperSides();
  setting_ = false;
  Update();
}

void TPagesPart::OnUnitChosen() {
  // The lengths stay as long as they were, shown in the new unit.
  const auto points = [this](double number) {
    // The number goes through its command-line text and the core's parser, so the conversion
    // matches a typed option; an unreadable text gives 0. For example, 25.4 in millimetres reads
    // as 72 points, which InUnit() shows as 1 in inches.
    return jobs::ParseLength(LengthText(number, unit_)).value_or(0.0);
  };
  const double width = points(customWidth_);
  const double height = points(customHeight_);
  const double margin = points(marginBox_->value());
  // unit_ changes only after all three lengths have been read in the old unit.
  unit_ = static_cast<TLengthUnit>(unitCombo_->currentData().toInt());
  setting_ = true;
  SetUnitOfBoxes(unit_);
  const TLengthRange sides = PaperSideRange(unit_);
  // Clamped because a length rounded into the new unit may fall just outside that unit's
  // inward-rounded range.
  customWidth_ = std::clamp(InUnit(width, unit_), sides.Least, sides.Most);
  customHeight_ = std::clamp(InUnit(height, unit_), sides.Least, sides.Most);
  const TLengthRange margins = MarginRange(unit_);
  marginBox_->setValue(std::clamp(InUnit(margin, unit_), margins.Least, margins.Most));
  ShowPaperSides();
  setting_ = false;
  Update();
}

// Also rewrites the width and height hints, because they quote the range in this unit.
void TPagesPart::SetUnitOfBoxes(TLengthUnit unit) {
  const TUnitForm& form = FormOf(unit);
  const TLengthRange sides = PaperSideRange(unit);
  const TLengthRange margins = MarginRange(unit);
  const QString name = UnitName(unit);
  for (TLengthBox* box : {widthBox_, heightBox_}) {
    box->setDecimals(form.Decimals);
    box->setSingleStep(form.Step);
    box->setRange(sides.Least, sides.Most);
  }
  // The range is quoted with the unit's decimals, matching what the boxes accept.
  const QString sidesRange = QStringLiteral("%1 to %2 %3: a page is 3 to 14400 points (200 inches) a side")
                                 .arg(Number(sides.Least, unit), Number(sides.Most, unit), name);
  widthBox_->setToolTip(
      HintHtml(QStringLiteral("<qt>The paper's width, for Custom... from %1.</qt>").arg(sidesRange)));
  heightBox_->setToolTip(
      HintHtml(QStringLiteral("<qt>The paper's height, for Custom... from %1.</qt>").arg(sidesRange)));
  marginBox_->setDecimals(form.Decimals);
  marginBox_->setSingleStep(form.Step);
  marginBox_->setRange(margins.Least, margins.Most);
}

// At frame size the boxes are blanked but still hold the custom sides. A named paper's sides are
// converted from points into unit_. A paper name not found in NamedPapers() leaves the boxes as
// they were. Callers raise setting_ first, so these values are not kept as custom sides.
void TPagesPart::ShowPaperSides() {
  const QString paper = paperCombo_->currentData().toString();
  const bool custom = paper == QString::fromLatin1(kCustomPaper.data(), kCustomPaper.size());
  widthBox_->setEnabled(custom);
  heightBox_->setEnabled(custom);
  widthBox_->SetBlank(paper.isEmpty());
  heightBox_->SetBlank(paper.isEmpty());
  if (custom || paper.isEmpty()) {
    widthBox_->setValue(customWidth_);
    heightBox_->setValue(customHeight_);
    return;
  }
  for (const jobs::TPaper& named : jobs::NamedPapers()) {
    if (QString::fromStdString(named.Name) == paper) {
      widthBox_->setValue(InUnit(named.Width, unit_));
      heightBox_->setValue(InUnit(named.Height, unit_));
    }
  }
}

// It reads everything back through Choices(), so it behaves the same whether the user or
// SetChoices() caused the change.
void TPagesPart::Update() {
  const TPageChoices choices = Choices();
  orientationCombo_->setEnabled(choices.OrientationAndFitApply());
  fitCombo_->setEnabled(choices.OrientationAndFitApply());
  captionsBox_->setEnabled(choices.CaptionsApply());
  const QString needsPaper = choices.OrientationAndFitApply() ? QString() : kNeedsPaper;
  orientationCombo_->setToolTip(HintHtml(
      QStringLiteral("<qt>Auto turns the paper to match each page's content, wider than high or not.%1</qt>")
          .arg(needsPaper)));
  fitCombo_->setToolTip(HintHtml(
      QStringLiteral("<qt>Into scales the frames to the room inside the margins, keeping their shape; Shrink "
                     "scales down only those larger than the room; None keeps their natural size, which may "
                     "reach past the page. Frames are centred.%1</qt>")
          .arg(needsPaper)));
  captionsBox_->setToolTip(HintHtml(
      QStringLiteral("<qt>A small line under each frame: the file's name, the frame's number and its time in "
                     "the animation.%1</qt>")
          .arg(choices.CaptionsApply() ? QString()
                                       : QStringLiteral(" Needs a paper or more than one frame per page."))));

  // The layout checked is the one Layout() returns; an empty text means it can be used.
  const std::string problem = jobs::LayoutProblem(LayoutOf(choices));
  const TLengthRange margins = MarginRange(unit_);
  QString marginHint = QStringLiteral("The same margin on every side, 0 to %1 %2 (100 inches).")
                           .arg(Number(margins.Most, unit_), UnitName(unit_));
  if (!problem.empty()) {
    // Escaped because the core's words go into rich text.
    marginHint += QStringLiteral("<br><b>%1</b>").arg(Sentence(problem).toHtmlEscaped());
  }
  marginBox_->setToolTip(HintHtml(QStringLiteral("<qt>%1</qt>").arg(marginHint)));
  ShowWarning(problemLabel_, Sentence(problem));
  // The signal's argument is read from the updated problem_.
  if (ReplaceProblem(problem_, problem)) {
    emit ProblemChanged(!problem_.empty());
  }
}

}  // namespace tarnwell::ui
