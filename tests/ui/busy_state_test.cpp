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
    "ImageClearOutput",    "sFilenameEditOutput", "sSpeedButtonOpenPDF", "sButtonSelectAll", "sButtonDeselectAll",
    "sButtonInverseSelection"};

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
    EXPECT_TRUE(Form->sLabelFXProcessing->isHidden());
    EXPECT_EQ(Form->sLabelFXProcessing->text(), QStringLiteral("Processing:"));
    EXPECT_TRUE(Form->sLabelFXCurrentImage->isHidden());
    EXPECT_EQ(Form->sLabelFXCurrentImage->pos(), QPoint(354, 3));
    EXPECT_EQ(Form->sBitBtnStart->text(), QStringLiteral("Start"));
    EXPECT_EQ(Form->sBitBtnStart->icon().cacheKey(), Form->sAlphaImageList1.Icon(0).cacheKey());
  }
};

TEST_P(BusyState, DisablesTheFourMenusAndTheTwentyOneControlsInOrder) {
  QStringList names;
  for (const QWidget* control : Form->BusyControls()) {
    names << control->objectName();
  }
  EXPECT_EQ(names, kDisabledControls);
  ASSERT_EQ(Form->BusyMenus().size(), 4u);
  EXPECT_EQ(Form->BusyMenus()[0], Form->FileMenu);
  EXPECT_EQ(Form->BusyMenus()[3], Form->HelpMenu);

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
  for (const QWidget* control : {static_cast<QWidget*>(Form->sBitBtnStart),
                                 static_cast<QWidget*>(Form->sCheckBoxShowPreviewDuringConversion),
                                 static_cast<QWidget*>(Form->ImageDonate), static_cast<QWidget*>(Form->sLabelFXWebpage),
                                 static_cast<QWidget*>(Form->sSplitter1), static_cast<QWidget*>(Form->ImagePlayAnim2),
                                 static_cast<QWidget*>(Form->ImagePauseAnim2)}) {
    EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  }
  EXPECT_EQ(Form->sBitBtnStart->text(), QStringLiteral("Stop"));
  EXPECT_EQ(Form->sBitBtnStart->icon().cacheKey(), Form->sAlphaImageList1.Icon(1).cacheKey());

  Form->sCheckBoxShowPreviewDuringConversion->click();
  EXPECT_FALSE(Form->sCheckBoxShowPreviewDuringConversion->isChecked());

  Form->LeaveBusyState(GetParam());
  ExpectIdleControls();
}

TEST_P(BusyState, CommandsDisabledBeforeTheJobStayDisabledAfterIt) {
  Form->Pauseanimation1->setEnabled(false);
  Form->EnterBusyState(GetParam());
  Form->LeaveBusyState(GetParam());
  EXPECT_FALSE(Form->Pauseanimation1->isEnabled());
  EXPECT_TRUE(Form->Playanimation1->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(MainForm, BusyState, ::testing::Values(TBusyKind::Conversion, TBusyKind::Reading),
                         [](const auto& info) {
                           return info.param == TBusyKind::Conversion ? std::string("Conversion")
                                                                      : std::string("Reading");
                         });

TEST_F(MainFormTest, ConversionShowsThePercentageAndSwitchesTheFocusFrameOnForGood) {
  Form->sLabelFXCurrentImage->setText(QStringLiteral("left over"));
  Form->EnterBusyState(TBusyKind::Conversion);
  EXPECT_FALSE(Form->sLabelFXProcessing->isHidden());
  EXPECT_EQ(Form->sLabelFXProcessing->text(), QStringLiteral("Processing:"));
  EXPECT_FALSE(Form->sLabelFXCurrentImage->isHidden());
  EXPECT_TRUE(Form->sLabelFXCurrentImage->text().isEmpty());
  EXPECT_EQ(Form->sLabelFXCurrentImage->pos(), QPoint(354, 3));
  EXPECT_TRUE(Form->sGaugeProcess->isTextVisible());
  EXPECT_TRUE(Form->sBitBtnStart->ShowFocus());

  Form->sGaugeProcess->setValue(40);
  EXPECT_EQ(Form->sGaugeProcess->text(), QStringLiteral("40%"));
  Form->LeaveBusyState(TBusyKind::Conversion);
  EXPECT_FALSE(Form->sGaugeProcess->isTextVisible());
  EXPECT_EQ(Form->sGaugeProcess->value(), 0);
  EXPECT_EQ(Form->sBitBtnStart->text(), QStringLiteral("Start"));
  EXPECT_TRUE(Form->sBitBtnStart->ShowFocus());
}

TEST_F(MainFormTest, ReadingMovesTheCurrentImageLabelAndGivesStartTheFocus) {
  Form->sEditTextTitle->setFocus();
  Form->EnterBusyState(TBusyKind::Reading);
  EXPECT_EQ(Form->sLabelFXProcessing->text(), QStringLiteral("Reading image:"));
  EXPECT_FALSE(Form->sLabelFXProcessing->isHidden());
  EXPECT_FALSE(Form->sLabelFXCurrentImage->isHidden());
  EXPECT_EQ(Form->sLabelFXCurrentImage->pos(), QPoint(354 + 22, 3));
  // The longer caption is shown whole, and clear of the moved label.
  EXPECT_GE(Form->sLabelFXProcessing->width(), Form->sLabelFXProcessing->sizeHint().width());
  EXPECT_LE(Form->sLabelFXProcessing->geometry().right(), Form->sLabelFXCurrentImage->x());
  EXPECT_FALSE(Form->sGaugeProcess->isTextVisible());
  EXPECT_FALSE(Form->sBitBtnStart->ShowFocus());
  EXPECT_TRUE(QTest::qWaitFor([&] { return Form->sBitBtnStart->hasFocus(); }, 2000));

  // The job reports file after file; the gauge is the job's during reading.
  for (int i = 0; i < 5; ++i) {
    Form->sLabelFXCurrentImage->setText(QStringLiteral("C:\\gifs\\%1.gif").arg(i));
    Form->sGaugeProcess->setValue(i * 20);
  }
  Form->LeaveBusyState(TBusyKind::Reading);
  EXPECT_EQ(Form->sLabelFXCurrentImage->pos(), QPoint(354, 3));
  EXPECT_EQ(Form->sLabelFXProcessing->text(), QStringLiteral("Processing:"));
  EXPECT_EQ(Form->sLabelFXProcessing->width(), 73);
  EXPECT_EQ(Form->sGaugeProcess->value(), 80);  // left as the job set it

  // A second reading starts from the design position again.
  Form->EnterBusyState(TBusyKind::Reading);
  EXPECT_EQ(Form->sLabelFXCurrentImage->pos(), QPoint(376, 3));
  Form->LeaveBusyState(TBusyKind::Reading);
  EXPECT_EQ(Form->sLabelFXCurrentImage->pos(), QPoint(354, 3));
}

}  // namespace
