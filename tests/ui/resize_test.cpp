// The window's resize rules and the minimum widths of its two halves.
#include "form_fixture.h"

#include "ui/toolkit/buttons.h"
#include "ui/toolkit/panel.h"
#include "ui/toolkit/picture.h"
#include "ui/toolkit/splitter.h"
#include "ui/toolkit/status_bar.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

// Drags the splitter by dx pixels with real mouse events.
void DragSplitter(QWidget* splitter, int dx) {
  const QPoint start(2, splitter->height() / 2);
  const QPoint end = start + QPoint(dx, 0);
  QMouseEvent press(QEvent::MouseButtonPress, start, splitter->mapToGlobal(start), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(splitter, &press);
  QMouseEvent move(QEvent::MouseMove, end, splitter->mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(splitter, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, end, splitter->mapToGlobal(end), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(splitter, &release);
}

TEST_F(MainFormTest, LinkAndStatusPanelFollowTheWindowWidth) {
  // The design's link is 71 pixels wide.
  sLabelFXWebpage()->resize(71, 19);
  Form->ResizeMainForm();
  EXPECT_EQ(sLabelFXWebpage()->x(), 681);
  EXPECT_EQ(sStatusBar1()->PanelWidth(2), 386);

  ASSERT_TRUE(ResizeToOuterWidth(878));
  EXPECT_EQ(sLabelFXWebpage()->x(), 781);
  EXPECT_EQ(sStatusBar1()->PanelWidth(2), 486);
  EXPECT_EQ(sStatusBar1()->width(), 870);
}

TEST_F(MainFormTest, LinkKeepsTwentySixPixelsFromTheRightEdgeWhateverItsText) {
  const int width = sLabelFXWebpage()->width();
  EXPECT_GE(width, 71);
  EXPECT_GE(width, sLabelFXWebpage()->sizeHint().width());  // the host is never cut
  EXPECT_EQ(sLabelFXWebpage()->x() + width, Form->OuterWidth() - 26);
  ASSERT_TRUE(ResizeToOuterWidth(1000));
  EXPECT_EQ(sLabelFXWebpage()->x() + width, 1000 - 26);
}

TEST_F(MainFormTest, WideningTheWindowWidensTheRightHalfOnly) {
  ASSERT_TRUE(ResizeToOuterWidth(878));
  EXPECT_EQ(sPanel1()->width(), 420);
  EXPECT_EQ(sSplitter1()->x(), 420);
  EXPECT_EQ(sPanel4()->geometry(), QRect(424, 0, 446, 477));
  EXPECT_EQ(sPanel11()->x(), 444 - 76 - 1);  // still docked right in the title bar
}

TEST_F(MainFormTest, SplitterKeepsBothHalvesAtTheirMinimumWidths) {
  DragSplitter(sSplitter1(), -200);
  EXPECT_EQ(sPanel1()->width(), 418);
  EXPECT_EQ(sSplitter1()->x(), 418);
  EXPECT_EQ(sPanel4()->width(), 770 - 418 - 4);

  DragSplitter(sSplitter1(), 300);
  EXPECT_EQ(sPanel4()->width(), 346);
  EXPECT_EQ(sPanel1()->width(), 770 - 4 - 346);

  ASSERT_TRUE(ResizeToOuterWidth(1078));
  DragSplitter(sSplitter1(), 150);
  EXPECT_EQ(sPanel1()->width(), 420 + 150);
  EXPECT_EQ(sPanel4()->width(), 1070 - 570 - 4);
  // The tutorial button and the list counter follow the left half's right edge.
  EXPECT_EQ(sBitBtnTutorial()->x(), 570 - 74 - 7);
  EXPECT_EQ(sLabelListInfo()->geometry().right() + 1, 570 - 8);
}

TEST_F(MainFormTest, WindowCannotBeMadeNarrowerThanTheHalvesAllow) {
  Form->SetOuterWidth(500);
  QTest::qWait(0);
  QApplication::processEvents();
  EXPECT_GE(sPanel1()->width(), 418);
  EXPECT_GE(sPanel4()->width(), 346);
  EXPECT_GE(Form->centralWidget()->width(), 420 + 4 + 346);

  // After the splitter gave the left half only 418, the window can shrink by 2.
  DragSplitter(sSplitter1(), -10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Form->minimumWidth() == 418 + 4 + 346; }, 2000));
  Form->SetOuterWidth(500);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Form->centralWidget()->width() == 418 + 4 + 346; }, 2000));
  EXPECT_EQ(sPanel4()->width(), 346);
}

TEST_F(MainFormTest, TutorialAndListCounterSitAtTheLeftHalfsRightEdge) {
  sLabelListInfo()->setText(QStringLiteral("12 / 34"));
  sLabelListInfo()->adjustSize();
  Form->ImageList().sPanel1Resize();
  EXPECT_EQ(sLabelListInfo()->x(), 420 - sLabelListInfo()->width() - 8);
  EXPECT_EQ(sLabelListInfo()->y(), 10);
  EXPECT_EQ(sBitBtnTutorial()->x(), 420 - 74 - 7);
}

}  // namespace
