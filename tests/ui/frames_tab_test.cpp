// The Frames tab: the list takes only what a list is written of, and says why
// one the core cannot read is refused; First frame only leaves nothing else to
// choose; what the tab shows is what reaches the job; and the controls of the
// Frames and Output tabs are reached by their letters.
#include "form_fixture.h"

#include "ui/frames_part.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSpinBox>

namespace {

using tarnwell::test_support::WaitForUi;
using tarnwell::ui::TFrameSettings;

TEST_F(MainFormTest, FrameListTakesOnlyWhatAListIsWrittenOf) {
  sPageControlSettings()->setCurrentWidget(sTabSheetFrames());
  sEditFrames()->setFocus();
  ASSERT_TRUE(WaitForUi([&] { return sEditFrames()->hasFocus(); }));
  QTest::keyClicks(sEditFrames(), QStringLiteral("1a, 4-6;x10-"));
  EXPECT_EQ(sEditFrames()->text(), QStringLiteral("1, 4-610-"));
}

struct TListCase {
  const char* Name;
  const char* List;
  const char* Problem;  // the warning sign's hint; empty: none
};

void PrintTo(const TListCase& c, std::ostream* os) { *os << c.Name; }

class FramesTabList : public MainFormTest, public ::testing::WithParamInterface<TListCase> {};

// A list the core cannot read shows the warning sign beside it and on the tab,
// in the core's words; an empty one (spaces alone too) is every frame.
TEST_P(FramesTabList, SaysWhyAListCannotBeUsed) {
  const TListCase& c = GetParam();
  sPageControlSettings()->setCurrentWidget(sTabSheetFrames());
  sEditFrames()->setText(QString::fromLatin1(c.List));
  const int tab = sPageControlSettings()->indexOf(sTabSheetFrames());
  const QString problem = QString::fromLatin1(c.Problem);
  EXPECT_EQ(sLabelFramesProblem()->isVisible(), !problem.isEmpty());
  EXPECT_EQ(sLabelFramesProblem()->toolTip(), problem);
  EXPECT_EQ(sPageControlSettings()->tabToolTip(tab), problem);
  EXPECT_EQ(sPageControlSettings()->tabIcon(tab).isNull(), problem.isEmpty());
  EXPECT_EQ(Inside().Document().Frames().ProblemSentence(), problem);
}

INSTANTIATE_TEST_SUITE_P(Lists, FramesTabList,
                         ::testing::Values(TListCase{"Empty", "", ""}, TListCase{"Spaces", "   ", ""},
                                           TListCase{"Ranges", "1, 4-6, 10-", ""},
                                           TListCase{"Backwards", "3-1", "The range 3-1 runs backwards."},
                                           TListCase{"EmptyItem", "1,,3", "An item of the list is empty."},
                                           TListCase{"NoNumber", "-", "\"-\" is not a frame number or range."}),
                         [](const auto& info) { return std::string(info.param.Name); });

// What the tab shows reaches the job; First frame only leaves the list and the
// step nothing to do, so they are off.
TEST_F(MainFormTest, FramesTabGivesTheJobWhatItShows) {
  tarnwell::ui::TFramesPart& frames = Inside().Document().Frames();
  sEditFrames()->setText(QStringLiteral("2-4, 9"));
  sSpinEditEvery()->setValue(2);
  EXPECT_EQ(sSpinEditEvery()->suffix(), QStringLiteral(" frames"));
  sCheckBoxSkipRepeats()->click();
  tarnwell::jobs::TFrameChoices choices = frames.Choices();
  EXPECT_EQ(choices.Frames, (std::vector<tarnwell::jobs::TFrameRange>{{2, 4}, {9, 9}}));
  EXPECT_EQ(choices.Every, 2);
  EXPECT_TRUE(choices.SkipRepeats);

  sCheckBoxFirstFrame()->click();
  EXPECT_FALSE(sEditFrames()->isEnabled());
  EXPECT_FALSE(sSpinEditEvery()->isEnabled());
  choices = frames.Choices();
  EXPECT_EQ(choices.Frames, (std::vector<tarnwell::jobs::TFrameRange>{{1, 1}}));
  EXPECT_EQ(choices.Every, 1);
  EXPECT_TRUE(choices.SkipRepeats);
  sEditFrames()->setText(QStringLiteral("3-1"));
  EXPECT_EQ(frames.Problem(), "") << "a list that is off refuses nothing";

  sCheckBoxFirstFrame()->click();
  EXPECT_TRUE(sEditFrames()->isEnabled());
  EXPECT_NE(frames.Problem(), "");
  sSpinEditEvery()->setValue(1);
  EXPECT_EQ(sSpinEditEvery()->suffix(), QStringLiteral(" frame"));
  sSpinEditEvery()->setValue(0);
  EXPECT_EQ(sSpinEditEvery()->value(), 1) << "no step below 1";

  const TFrameSettings settings{"1,5-", 3, false, true};
  frames.SetSettings(settings);
  EXPECT_EQ(frames.Settings(), settings);
  EXPECT_EQ(sEditFrames()->text(), QStringLiteral("1,5-"));
}

// Alt with the tab's letter, then Alt with each caption's letter: an edit or a
// spin box takes the focus, a check box flips. A letter reaches only the tab in
// front ("o" is First frame only on one tab, One PDF per GIF on the other).
TEST_F(MainFormTest, FramesAndOutputControlsAreReachedByTheirLetters) {
  sEditTextTitle()->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(WaitForUi([&] { return sEditTextTitle()->hasFocus(); }));
  const struct {
    Qt::Key Tab;
    Qt::Key Key;
    QWidget* Control;
  } letters[] = {{Qt::Key_S, Qt::Key_M, sEditFrames()},          {Qt::Key_S, Qt::Key_Y, sSpinEditEvery()},
                 {Qt::Key_S, Qt::Key_K, sCheckBoxSkipRepeats()}, {Qt::Key_S, Qt::Key_O, sCheckBoxFirstFrame()},
                 {Qt::Key_U, Qt::Key_L, sCheckBoxNoDate()},      {Qt::Key_U, Qt::Key_I, sCheckBoxSlideshow()},
                 {Qt::Key_U, Qt::Key_V, sCheckBoxVerify()},      {Qt::Key_U, Qt::Key_O, sCheckBoxEach()}};
  for (const auto& l : letters) {
    SCOPED_TRACE(l.Control->objectName().toStdString());
    QTest::keyClick(Form.get(), l.Tab, Qt::AltModifier);
    ASSERT_TRUE(WaitForUi([&] { return l.Control->isVisible(); }));
    QTest::keyClick(Form.get(), l.Key, Qt::AltModifier);
    EXPECT_TRUE(WaitForUi([&] { return l.Control->hasFocus(); }));
    if (auto* box = qobject_cast<QAbstractButton*>(l.Control)) {
      EXPECT_TRUE(WaitForUi([&] { return box->isChecked(); }));  // the click shows its press first
    }
  }
  EXPECT_TRUE(sCheckBoxFirstFrame()->isChecked()) << "Alt+O on the Output tab left it as it was";
}

}  // namespace
