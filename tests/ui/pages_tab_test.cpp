// The Pages tab: its values stay within what the core takes, in every unit;
// lengths keep their size when the unit changes; what applies only to paper (or
// a grid) is offered only then and says why otherwise; and the values it keeps
// are read back as they were written.
#include "form_fixture.h"

#include "ui/page_choices.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <cmath>

namespace {

using tarnwell::test_support::WaitForUi;
using tarnwell::ui::TLengthUnit;
using tarnwell::ui::TPageChoices;

struct TUnitCase {
  const char* Name;
  TLengthUnit Unit;
  double Points;  // in one unit
};

void PrintTo(const TUnitCase& c, std::ostream* os) { *os << c.Name; }

class PagesTabUnit : public MainFormTest, public ::testing::WithParamInterface<TUnitCase> {
 protected:
  tarnwell::ui::TPagesPart& Pages() const { return Inside().Document().Pages(); }
};

// However far a spin box is pushed, the layout it gives is one the core takes,
// and its limits lie within one step of the core's: 3 to 14400 points a side,
// a margin up to 7200.
TEST_P(PagesTabUnit, LengthsStayWithinTheCoresLimits) {
  const TUnitCase& c = GetParam();
  sComboBoxUnit()->setCurrentText(QString::fromLatin1(tarnwell::ui::FormOf(c.Unit).Name));
  sComboBoxPaper()->setCurrentText(QStringLiteral("Custom..."));
  const double step = std::pow(10.0, -tarnwell::ui::FormOf(c.Unit).Decimals) * c.Points;
  for (const double pushed : {-1e9, 1e9}) {
    SCOPED_TRACE(pushed);
    sSpinEditPaperWidth()->setValue(pushed);
    sSpinEditPaperHeight()->setValue(pushed);
    sSpinEditMargin()->setValue(pushed > 0 ? 0 : pushed);
    const tarnwell::jobs::TPageLayout layout = Pages().Layout();
    ASSERT_TRUE(layout.Paper);
    EXPECT_EQ(tarnwell::jobs::PaperProblem(*layout.Paper), "");
    const double limit = pushed > 0 ? tarnwell::jobs::kMaxPaperSide : tarnwell::jobs::kMinPaperSide;
    EXPECT_NEAR(layout.Paper->Width, limit, step);
    EXPECT_NEAR(layout.Paper->Height, limit, step);
    EXPECT_EQ(Pages().Problem(), "") << "a page of the least or the largest size has room";
  }
  sSpinEditMargin()->setValue(1e9);
  const double margin = tarnwell::jobs::ParseLength(tarnwell::ui::LengthText(sSpinEditMargin()->value(), c.Unit)).value();
  EXPECT_EQ(tarnwell::jobs::MarginProblem(margin), "");
  EXPECT_NEAR(margin, tarnwell::jobs::kMaxMargin, step);
  sSpinEditMargin()->setValue(-1);
  EXPECT_EQ(sSpinEditMargin()->value(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Units, PagesTabUnit,
                         ::testing::Values(TUnitCase{"Millimetres", TLengthUnit::Millimetre, 72 / 25.4},
                                           TUnitCase{"Centimetres", TLengthUnit::Centimetre, 72 / 2.54},
                                           TUnitCase{"Inches", TLengthUnit::Inch, 72},
                                           TUnitCase{"Points", TLengthUnit::Point, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MainFormTest, ResolutionAndFramesPerPageStayWithinTheirRanges) {
  const struct {
    QSpinBox* Box;
    int Least;
    int Most;
  } boxes[] = {{sSpinEditDpi(), 1, 10000}, {sSpinEditColumns(), 1, 100}, {sSpinEditRows(), 1, 100}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.Box->objectName().toStdString());
    b.Box->setValue(-5);
    EXPECT_EQ(b.Box->value(), b.Least);
    b.Box->setValue(1000000);
    EXPECT_EQ(b.Box->value(), b.Most);
  }
  const tarnwell::jobs::TPageLayout layout = Inside().Document().Pages().Layout();
  EXPECT_EQ(tarnwell::jobs::LayoutProblem(layout), "");
  EXPECT_EQ(layout.Dpi, 10000);
  EXPECT_EQ(layout.Columns, 100);
}

// A length keeps its size when the unit changes, as near as the new unit's
// decimals show it, and comes back as it was.
TEST_F(MainFormTest, LengthsKeepTheirSizeWhenTheUnitChanges) {
  sComboBoxPaper()->setCurrentText(QStringLiteral("Custom..."));
  sSpinEditPaperWidth()->setValue(210);
  sSpinEditPaperHeight()->setValue(297);
  sSpinEditMargin()->setValue(10);
  const struct {
    const char* Unit;
    double Width, Height, Margin;
  } steps[] = {{"cm", 21.0, 29.7, 1.0}, {"pt", 595, 842, 28}, {"in", 8.26, 11.69, 0.39}, {"mm", 210, 297, 10}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Unit);
    sComboBoxUnit()->setCurrentText(QString::fromLatin1(s.Unit));
    EXPECT_DOUBLE_EQ(sSpinEditPaperWidth()->value(), s.Width);
    EXPECT_DOUBLE_EQ(sSpinEditPaperHeight()->value(), s.Height);
    EXPECT_DOUBLE_EQ(sSpinEditMargin()->value(), s.Margin);
  }
}

// A named paper shows its sides, which only Custom... lets one change; Frame
// size shows none. Custom... keeps the sides typed for it.
TEST_F(MainFormTest, PaperSidesFollowThePaper) {
  sComboBoxPaper()->setCurrentText(QStringLiteral("Custom..."));
  sSpinEditPaperWidth()->setValue(100);
  sSpinEditPaperHeight()->setValue(150);
  const struct {
    const char* Paper;
    const char* Unit;
    QString Width, Height;
    bool Editable;
  } papers[] = {{"A4", "mm", "210", "297", false},       {"Letter", "in", "8.50", "11.00", false},
                {"Tabloid", "pt", "792", "1224", false}, {"Frame size", "mm", "", "", false},
                {"Custom...", "mm", "100", "150", true}};
  for (const auto& p : papers) {
    SCOPED_TRACE(p.Paper);
    sComboBoxUnit()->setCurrentText(QString::fromLatin1(p.Unit));
    sComboBoxPaper()->setCurrentText(QString::fromLatin1(p.Paper));
    EXPECT_EQ(sSpinEditPaperWidth()->text(), p.Width);
    EXPECT_EQ(sSpinEditPaperHeight()->text(), p.Height);
    EXPECT_EQ(sSpinEditPaperWidth()->isEnabled(), p.Editable);
    EXPECT_EQ(sSpinEditPaperHeight()->isEnabled(), p.Editable);
  }
  EXPECT_EQ(sSpinEditPaperWidth()->width(), sSpinEditPaperHeight()->width());
  EXPECT_GT(sSpinEditPaperWidth()->width(), sSpinEditPaperWidth()->fontMetrics().horizontalAdvance("9999"))
      << "as wide at Frame size as with a number";
}

struct TApplyCase {
  const char* Name;
  const char* Paper;
  int Columns;
  bool OrientationAndFit;
  bool Captions;
};

void PrintTo(const TApplyCase& c, std::ostream* os) { *os << c.Name; }

class PagesTabApplies : public MainFormTest, public ::testing::WithParamInterface<TApplyCase> {};

// Orientation and fit mean something only on paper, captions only on paper or
// in a grid: otherwise they are off, their hints say why, and a caption ticked
// before does not reach the layout.
TEST_P(PagesTabApplies, WhatMeansNothingIsOffAndSaysWhy) {
  const TApplyCase& c = GetParam();
  sComboBoxPaper()->setCurrentText(QStringLiteral("A4"));
  sCheckBoxCaptions()->click();
  sComboBoxOrientation()->setCurrentText(QStringLiteral("Landscape"));
  sComboBoxPaper()->setCurrentText(QString::fromLatin1(c.Paper));
  sSpinEditColumns()->setValue(c.Columns);

  EXPECT_EQ(sComboBoxOrientation()->isEnabled(), c.OrientationAndFit);
  EXPECT_EQ(sComboBoxFit()->isEnabled(), c.OrientationAndFit);
  EXPECT_EQ(sCheckBoxCaptions()->isEnabled(), c.Captions);
  for (QWidget* w : {static_cast<QWidget*>(sComboBoxOrientation()), static_cast<QWidget*>(sComboBoxFit())}) {
    EXPECT_EQ(w->toolTip().contains(QStringLiteral("Needs a paper")), !c.OrientationAndFit);
  }
  EXPECT_EQ(sCheckBoxCaptions()->toolTip().contains(QStringLiteral("Needs a paper or more than one frame")),
            !c.Captions);
  const tarnwell::jobs::TPageLayout layout = Inside().Document().Pages().Layout();
  EXPECT_EQ(layout.Captions, c.Captions);
  EXPECT_EQ(layout.Orientation == tarnwell::jobs::TOrientation::Landscape, c.OrientationAndFit);
  EXPECT_EQ(tarnwell::jobs::LayoutProblem(layout), "");
}

INSTANTIATE_TEST_SUITE_P(Choices, PagesTabApplies,
                         ::testing::Values(TApplyCase{"FrameSize", "Frame size", 1, false, false},
                                           TApplyCase{"FrameSizeInAGrid", "Frame size", 2, false, true},
                                           TApplyCase{"Paper", "A5", 1, true, true},
                                           TApplyCase{"CustomPaperInAGrid", "Custom...", 3, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The controls are reached from the keyboard: Alt with the tab's letter, then
// Alt with each caption's letter.
TEST_F(MainFormTest, PagesControlsAreReachedByTheirLetters) {
  sEditTextTitle()->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(WaitForUi([&] { return sEditTextTitle()->hasFocus(); }));
  QTest::keyClick(Form.get(), Qt::Key_G, Qt::AltModifier);
  ASSERT_TRUE(WaitForUi([&] { return sComboBoxPaper()->isVisible(); }));
  const struct {
    Qt::Key Key;
    QWidget* Control;
  } letters[] = {{Qt::Key_P, sComboBoxPaper()},     {Qt::Key_M, sSpinEditMargin()}, {Qt::Key_I, sSpinEditDpi()},
                 {Qt::Key_R, sSpinEditColumns()},   {Qt::Key_C, sCheckBoxCaptions()}};
  sSpinEditColumns()->setValue(2);  // captions apply
  for (const auto& l : letters) {
    SCOPED_TRACE(l.Control->objectName().toStdString());
    QTest::keyClick(Form.get(), l.Key, Qt::AltModifier);
    EXPECT_TRUE(WaitForUi([&] { return l.Control->hasFocus(); }));
  }
  sComboBoxPaper()->setCurrentText(QStringLiteral("A4"));
  QTest::keyClick(Form.get(), Qt::Key_O, Qt::AltModifier);
  EXPECT_TRUE(WaitForUi([&] { return sComboBoxOrientation()->hasFocus(); }));
  QTest::keyClick(Form.get(), Qt::Key_T, Qt::AltModifier);
  EXPECT_TRUE(WaitForUi([&] { return sComboBoxFit()->hasFocus(); }));
}

// What the remembered settings keep of the tab: the paper as a text the command
// line reads, back to the same choices in the unit they were made in.
TEST(PageChoices, PaperTextsReadBackAsTheyWereWritten) {
  TPageChoices custom;
  custom.Paper = std::string(tarnwell::ui::kCustomPaper);
  custom.Unit = TLengthUnit::Inch;
  custom.CustomWidth = 8.5;
  custom.CustomHeight = 11;
  const struct {
    TPageChoices Choices;
    const char* Text;
  } cases[] = {{TPageChoices{}, "Frame size"}, {TPageChoices{.Paper = "Legal"}, "Legal"}, {custom, "8.50x11.00in"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(tarnwell::ui::PaperText(c.Choices), c.Text);
    TPageChoices read;
    read.Unit = c.Choices.Unit;
    ASSERT_TRUE(tarnwell::ui::TakePaperText(c.Text, read));
    EXPECT_EQ(read.Paper, c.Choices.Paper);
    if (c.Choices.Paper == tarnwell::ui::kCustomPaper) {
      EXPECT_EQ(read.CustomWidth, c.Choices.CustomWidth);
      EXPECT_EQ(read.CustomHeight, c.Choices.CustomHeight);
    }
  }
  TPageChoices untouched;
  for (const char* refused : {"A9", "1x1mm", "", "frame size"}) {
    EXPECT_FALSE(tarnwell::ui::TakePaperText(refused, untouched)) << refused;
  }
  EXPECT_EQ(untouched, TPageChoices{});
  EXPECT_TRUE(tarnwell::ui::LayoutOf(TPageChoices{}).IsFrameSize());
}

}  // namespace
