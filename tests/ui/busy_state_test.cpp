// Entering and leaving the two busy states: what stays usable during a job, what
// does not, and what the status line and Start show.
#include "form_fixture.h"

#include "ui/toolkit/buttons.h"
#include "ui/widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QSplitter>

namespace {

using tarnwell::test_support::WaitForUi;
using tarnwell::ui::TBusyKind;

bool SamePicture(const QIcon& a, const char* name) {
  return a.pixmap(QSize(24, 24)).toImage() == tarnwell::ui::Picture(name).pixmap(QSize(24, 24)).toImage();
}

class BusyState : public MainFormTest, public ::testing::WithParamInterface<TBusyKind> {
 protected:
  // Every control of the window a user can work: buttons, check boxes, edits,
  // the list.
  std::vector<QWidget*> Controls() const {
    std::vector<QWidget*> controls;
    for (QWidget* w : Form->findChildren<QWidget*>()) {
      if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) &&
          (qobject_cast<QAbstractButton*>(w) != nullptr || qobject_cast<QLineEdit*>(w) != nullptr ||
           qobject_cast<QAbstractItemView*>(w) != nullptr)) {
        controls.push_back(w);
      }
    }
    return controls;
  }

  // What a job leaves usable: Start (which reads "Stop"), the show-previews check
  // box, the donation picture, the web link and the play and pause icons.
  std::vector<QWidget*> UsableDuringAJob() const {
    return {sBitBtnStart(),   sCheckBoxShowPreviewDuringConversion(), ImageDonate(), sLabelFXWebpage(),
            ImagePlayAnim2(), ImagePauseAnim2()};
  }

  void ExpectIdle() {
    for (QMenu* menu : {FileMenu(), EditMenu(), AnimationMenu(), HelpMenu()}) {
      EXPECT_TRUE(menu->isEnabled()) << menu->objectName().toStdString();
      EXPECT_TRUE(menu->menuAction()->isEnabled());
    }
    for (const QWidget* control : Controls()) {
      EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
    EXPECT_TRUE(sLabelFXProcessing()->isHidden());
    EXPECT_EQ(sLabelFXProcessing()->text(), QStringLiteral("Processing:"));
    EXPECT_TRUE(sLabelFXCurrentImage()->isHidden());
    EXPECT_EQ(sBitBtnStart()->text(), QStringLiteral("Start"));
    EXPECT_TRUE(SamePicture(sBitBtnStart()->icon(), "start"));
  }
};

// Everything that could start the other job or change the list or the document
// settings is off during a job, and on again after it.
TEST_P(BusyState, DisablesTheMenusAndEveryControlThatCouldChangeTheList) {
  const std::vector<QWidget*> usable = UsableDuringAJob();
  const std::vector<QWidget*> controls = Controls();
  ASSERT_GE(controls.size(), usable.size() + 20);

  Inside().EnterBusyState(GetParam());
  for (QMenu* menu : {FileMenu(), EditMenu(), AnimationMenu(), HelpMenu()}) {
    SCOPED_TRACE(menu->objectName().toStdString());
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(menu->menuAction()->isEnabled());
    for (const QAction* item : menu->actions()) {
      EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    }
  }
  for (const QWidget* control : controls) {
    const bool stays = std::find(usable.begin(), usable.end(), control) != usable.end();
    EXPECT_EQ(control->isEnabled(), stays) << control->objectName().toStdString();
  }
  // The splitter still moves.
  EXPECT_TRUE(sSplitter1()->isEnabled());
  EXPECT_EQ(sBitBtnStart()->text(), QStringLiteral("Stop"));
  EXPECT_TRUE(SamePicture(sBitBtnStart()->icon(), "stop"));

  sCheckBoxShowPreviewDuringConversion()->click();
  EXPECT_FALSE(sCheckBoxShowPreviewDuringConversion()->isChecked());

  Inside().LeaveBusyState(GetParam());
  ExpectIdle();
}

TEST_P(BusyState, CommandsDisabledBeforeTheJobStayDisabledAfterIt) {
  Pauseanimation1()->setEnabled(false);
  Inside().EnterBusyState(GetParam());
  Inside().LeaveBusyState(GetParam());
  EXPECT_FALSE(Pauseanimation1()->isEnabled());
  EXPECT_TRUE(Playanimation1()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(MainForm, BusyState, ::testing::Values(TBusyKind::Conversion, TBusyKind::Reading),
                         [](const auto& info) {
                           return info.param == TBusyKind::Conversion ? std::string("Conversion")
                                                                      : std::string("Reading");
                         });

TEST_F(MainFormTest, ConversionShowsThePercentageAndSwitchesTheFocusFrameOnForGood) {
  sLabelFXCurrentImage()->setText(QStringLiteral("left over"));
  Inside().EnterBusyState(TBusyKind::Conversion);
  EXPECT_FALSE(sLabelFXProcessing()->isHidden());
  EXPECT_EQ(sLabelFXProcessing()->text(), QStringLiteral("Processing:"));
  EXPECT_FALSE(sLabelFXCurrentImage()->isHidden());
  EXPECT_TRUE(sLabelFXCurrentImage()->text().isEmpty());
  EXPECT_TRUE(sGaugeProcess()->isTextVisible());
  EXPECT_TRUE(sBitBtnStart()->ShowFocus());

  sGaugeProcess()->setValue(40);
  EXPECT_EQ(sGaugeProcess()->text(), QStringLiteral("40%"));
  Inside().LeaveBusyState(TBusyKind::Conversion);
  EXPECT_FALSE(sGaugeProcess()->isTextVisible());
  EXPECT_EQ(sGaugeProcess()->value(), 0);
  EXPECT_EQ(sBitBtnStart()->text(), QStringLiteral("Start"));
  EXPECT_TRUE(sBitBtnStart()->ShowFocus());
}

TEST_F(MainFormTest, ReadingSaysSoBesideTheFileAndGivesStartTheFocus) {
  sEditTextTitle()->setFocus();
  Inside().EnterBusyState(TBusyKind::Reading);
  EXPECT_EQ(sLabelFXProcessing()->text(), QStringLiteral("Reading image:"));
  EXPECT_FALSE(sLabelFXProcessing()->isHidden());
  EXPECT_FALSE(sLabelFXCurrentImage()->isHidden());
  // The longer caption is shown whole, and clear of the file's label beside it.
  ASSERT_TRUE(WaitForUi([&] {
    return sLabelFXProcessing()->width() >= sLabelFXProcessing()->sizeHint().width() &&
           sLabelFXProcessing()->geometry().right() < sLabelFXCurrentImage()->x();
  }));
  EXPECT_FALSE(sGaugeProcess()->isTextVisible());
  EXPECT_FALSE(sBitBtnStart()->ShowFocus());
  EXPECT_TRUE(WaitForUi([&] { return sBitBtnStart()->hasFocus(); }));

  // The job reports file after file; the gauge is the job's during reading.
  for (int i = 0; i < 5; ++i) {
    sLabelFXCurrentImage()->setText(QStringLiteral("C:\\gifs\\%1.gif").arg(i));
    sGaugeProcess()->setValue(i * 20);
  }
  Inside().LeaveBusyState(TBusyKind::Reading);
  EXPECT_EQ(sLabelFXProcessing()->text(), QStringLiteral("Processing:"));
  EXPECT_TRUE(sLabelFXProcessing()->isHidden());
  EXPECT_TRUE(sLabelFXCurrentImage()->isHidden());
  EXPECT_EQ(sGaugeProcess()->value(), 80);  // left as the job set it

  // A second reading shows the same again.
  Inside().EnterBusyState(TBusyKind::Reading);
  EXPECT_EQ(sLabelFXProcessing()->text(), QStringLiteral("Reading image:"));
  Inside().LeaveBusyState(TBusyKind::Reading);
  EXPECT_EQ(sLabelFXProcessing()->text(), QStringLiteral("Processing:"));
}

}  // namespace
