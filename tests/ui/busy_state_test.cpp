// Entering and leaving the two busy states.
#include "form_fixture.h"

#include "ui/toolkit/buttons.h"
#include "ui/toolkit/list_view.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>

namespace {

using tarnwell::ui::TBusyKind;

const QStringList kDisabledControls = {
    "sBitBtnAddImage",     "sBitBtnAddFolder", "sButtonRemove",    "sBitBtnClear",        "sBitBtnTutorial",
    "sButtonMoveUp",       "sButtonMoveDown",  "sBitBtnPreviewPrev", "sBitBtnPreviewNext", "sListViewImages",
    "sEditTextTitle",      "sEditAuthor",      "sEditSubject",     "sEditKeywords",       "sCheckBoxThumbnails",
    "sCheckBoxFramesAsShown", "sCheckBoxKeepPalette", "ImageClearOutput", "sFilenameEditOutput",
    "sSpeedButtonOpenPDF", "sButtonSelectAll", "sButtonDeselectAll", "sButtonInverseSelection"};

class BusyState : public MainFormTest, public ::testing::WithParamInterface<TBusyKind> {
 protected:
  void ExpectIdleControls() {
    for (const QMenu* menu : Form->BusyMenus()) {
      EXPECT_TRUE(menu->isEnabled()) << menu->objectName().toStdString();
      EXPECT_TRUE(menu->menuAction()->isEnabled());
    }
    for (const QWidget* control : Form->BusyControls()) {
      EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
    EXPECT_TRUE(sLabelFXProcessing()->isHidden());
    EXPECT_EQ(sLabelFXProcessing()->text(), QStringLiteral("Processing:"));
    EXPECT_TRUE(sLabelFXCurrentImage()->isHidden());
    EXPECT_EQ(sLabelFXCurrentImage()->pos(), QPoint(354, 3));
    EXPECT_EQ(sBitBtnStart()->text(), QStringLiteral("Start"));
    EXPECT_EQ(sBitBtnStart()->icon().cacheKey(), Form->LargeIcons().Icon(0).cacheKey());
  }
};

TEST_P(BusyState, DisablesTheFourMenusAndTheTwentyThreeControlsInOrder) {
  QStringList names;
  for (const QWidget* control : Form->BusyControls()) {
    names << control->objectName();
  }
  EXPECT_EQ(names, kDisabledControls);
  ASSERT_EQ(Form->BusyMenus().size(), 4u);
  EXPECT_EQ(Form->BusyMenus()[0], FileMenu());
  EXPECT_EQ(Form->BusyMenus()[3], HelpMenu());

  Form->EnterBusyState(GetParam());
  for (const QMenu* menu : Form->BusyMenus()) {
    SCOPED_TRACE(menu->objectName().toStdString());
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(menu->menuAction()->isEnabled());
    for (const QAction* item : menu->actions()) {
      EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    }
  }
  for (const QWidget* control : Form->BusyControls()) {
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  }
  // Usable during a job.
  for (const QWidget* control : {static_cast<QWidget*>(sBitBtnStart()),
                                 static_cast<QWidget*>(sCheckBoxShowPreviewDuringConversion()),
                                 static_cast<QWidget*>(ImageDonate()), static_cast<QWidget*>(sLabelFXWebpage()),
                                 static_cast<QWidget*>(sSplitter1()), static_cast<QWidget*>(ImagePlayAnim2()),
                                 static_cast<QWidget*>(ImagePauseAnim2())}) {
    EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  }
  EXPECT_EQ(sBitBtnStart()->text(), QStringLiteral("Stop"));
  EXPECT_EQ(sBitBtnStart()->icon().cacheKey(), Form->LargeIcons().Icon(1).cacheKey());

  sCheckBoxShowPreviewDuringConversion()->click();
  EXPECT_FALSE(sCheckBoxShowPreviewDuringConversion()->isChecked());

  Form->LeaveBusyState(GetParam());
  ExpectIdleControls();
}

TEST_P(BusyState, CommandsDisabledBeforeTheJobStayDisabledAfterIt) {
  Pauseanimation1()->setEnabled(false);
  Form->EnterBusyState(GetParam());
  Form->LeaveBusyState(GetParam());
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
  Form->EnterBusyState(TBusyKind::Conversion);
  EXPECT_FALSE(sLabelFXProcessing()->isHidden());
  EXPECT_EQ(sLabelFXProcessing()->text(), QStringLiteral("Processing:"));
  EXPECT_FALSE(sLabelFXCurrentImage()->isHidden());
  EXPECT_TRUE(sLabelFXCurrentImage()->text().isEmpty());
  EXPECT_EQ(sLabelFXCurrentImage()->pos(), QPoint(354, 3));
  EXPECT_TRUE(sGaugeProcess()->isTextVisible());
  EXPECT_TRUE(sBitBtnStart()->ShowFocus());

  sGaugeProcess()->setValue(40);
  EXPECT_EQ(sGaugeProcess()->text(), QStringLiteral("40%"));
  Form->LeaveBusyState(TBusyKind::Conversion);
  EXPECT_FALSE(sGaugeProcess()->isTextVisible());
  EXPECT_EQ(sGaugeProcess()->value(), 0);
  EXPECT_EQ(sBitBtnStart()->text(), QStringLiteral("Start"));
  EXPECT_TRUE(sBitBtnStart()->ShowFocus());
}

TEST_F(MainFormTest, ReadingMovesTheCurrentImageLabelAndGivesStartTheFocus) {
  sEditTextTitle()->setFocus();
  Form->EnterBusyState(TBusyKind::Reading);
  EXPECT_EQ(sLabelFXProcessing()->text(), QStringLiteral("Reading image:"));
  EXPECT_FALSE(sLabelFXProcessing()->isHidden());
  EXPECT_FALSE(sLabelFXCurrentImage()->isHidden());
  EXPECT_EQ(sLabelFXCurrentImage()->pos(), QPoint(354 + 22, 3));
  // The longer caption is shown whole, and clear of the moved label.
  EXPECT_GE(sLabelFXProcessing()->width(), sLabelFXProcessing()->sizeHint().width());
  EXPECT_LE(sLabelFXProcessing()->geometry().right(), sLabelFXCurrentImage()->x());
  EXPECT_FALSE(sGaugeProcess()->isTextVisible());
  EXPECT_FALSE(sBitBtnStart()->ShowFocus());
  EXPECT_TRUE(QTest::qWaitFor([&] { return sBitBtnStart()->hasFocus(); }, 2000));

  // The job reports file after file; the gauge is the job's during reading.
  for (int i = 0; i < 5; ++i) {
    sLabelFXCurrentImage()->setText(QStringLiteral("C:\\gifs\\%1.gif").arg(i));
    sGaugeProcess()->setValue(i * 20);
  }
  Form->LeaveBusyState(TBusyKind::Reading);
  EXPECT_EQ(sLabelFXCurrentImage()->pos(), QPoint(354, 3));
  EXPECT_EQ(sLabelFXProcessing()->text(), QStringLiteral("Processing:"));
  EXPECT_EQ(sLabelFXProcessing()->width(), 73);
  EXPECT_EQ(sGaugeProcess()->value(), 80);  // left as the job set it

  // A second reading starts from the design position again.
  Form->EnterBusyState(TBusyKind::Reading);
  EXPECT_EQ(sLabelFXCurrentImage()->pos(), QPoint(376, 3));
  Form->LeaveBusyState(TBusyKind::Reading);
  EXPECT_EQ(sLabelFXCurrentImage()->pos(), QPoint(354, 3));
}

}  // namespace
