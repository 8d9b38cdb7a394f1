// The window as it is resized and as its splitter is dragged: the link keeps to
// the right end of the status line, the right half takes a wider window, and
// neither half gets narrower than its least width.
#include "form_fixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>

namespace {

using tarnwell::test_support::WaitForUi;

// Drags the splitter's handle by dx pixels with real mouse events.
void DragSplitter(QSplitter* splitter, int dx) {
  QSplitterHandle* handle = splitter->handle(1);
  const QPoint start(handle->width() / 2, handle->height() / 2);
  const QPoint end = start + QPoint(dx, 0);
  QMouseEvent press(QEvent::MouseButtonPress, start, handle->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(handle, &press);
  QMouseEvent move(QEvent::MouseMove, end, handle->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(handle, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, end, handle->mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(handle, &release);
}

int RightEdgeGap(const QWidget* w, const QWidget* window) {
  return window->width() - (w->mapTo(window, QPoint(0, 0)).x() + w->width());
}

TEST_F(MainFormTest, LinkKeepsItsDistanceFromTheRightEdgeAndTheCurrentImageLabelWidens) {
  const int gap = RightEdgeGap(sLabelFXWebpage(), Form.get());
  EXPECT_GE(sLabelFXWebpage()->width(), sLabelFXWebpage()->sizeHint().width());  // the host is never cut
  sLabelFXCurrentImage()->show();
  ASSERT_TRUE(WaitForUi([&] { return sLabelFXCurrentImage()->width() > 0; }));
  const int labelWidth = sLabelFXCurrentImage()->width();

  const int wider = Form->width() + 100;
  ASSERT_TRUE(ResizeTo(wider));
  EXPECT_EQ(RightEdgeGap(sLabelFXWebpage(), Form.get()), gap);
  EXPECT_EQ(sStatusBar1()->width(), wider);
  EXPECT_EQ(sLabelFXCurrentImage()->width(), labelWidth + 100);
}

TEST_F(MainFormTest, WideningTheWindowWidensTheRightHalfOnly) {
  const int left = sPanel1()->width();
  const int right = sPanel4()->width();
  ASSERT_TRUE(ResizeTo(Form->width() + 100));
  EXPECT_EQ(sPanel1()->width(), left);
  EXPECT_EQ(sPanel4()->width(), right + 100);
  // The title bar's buttons stay at its right end.
  EXPECT_LE(sPanel5()->width() - sBitBtnPreviewNext()->geometry().right(), 8);
}

TEST_F(MainFormTest, SplitterKeepsBothHalvesAtTheirLeastWidths) {
  const int total = sPanel1()->width() + sPanel4()->width();
  DragSplitter(sSplitter1(), -200);
  EXPECT_EQ(sPanel1()->width(), sPanel1()->minimumSizeHint().width());
  EXPECT_GE(sPanel1()->width(), 418);
  EXPECT_EQ(sPanel4()->width(), total - sPanel1()->width());

  DragSplitter(sSplitter1(), 400);
  EXPECT_EQ(sPanel4()->width(), sPanel4()->minimumSizeHint().width());
  EXPECT_GE(sPanel4()->width(), 346);
  EXPECT_EQ(sPanel1()->width(), total - sPanel4()->width());

  ASSERT_TRUE(ResizeTo(Form->width() + 300));
  const int before = sPanel1()->width();
  DragSplitter(sSplitter1(), 150);
  EXPECT_EQ(sPanel1()->width(), before + 150);
  // The tutorial button and the list counter follow the left half's right edge.
  Inside().ImageList().ShowTutorialButton();
  ASSERT_TRUE(WaitForUi([&] { return sBitBtnTutorial()->isVisible(); }));
  QApplication::processEvents();
  EXPECT_EQ(RightEdgeGap(sBitBtnTutorial(), sPanel1()), 7);
  EXPECT_EQ(RightEdgeGap(sLabelListInfo(), sPanel1()), 8);
}

TEST_F(MainFormTest, WindowCannotBeMadeNarrowerThanTheHalvesAllow) {
  Form->resize(500, Form->height());
  QApplication::processEvents();
  EXPECT_GE(sPanel1()->width(), 418);
  EXPECT_GE(sPanel4()->width(), 346);
  EXPECT_GE(Form->width(), sPanel1()->minimumSizeHint().width() + sSplitter1()->handleWidth() +
                               sPanel4()->minimumSizeHint().width());
  // It gets as narrow as that, wherever the splitter stood: both halves at their
  // least widths.
  ASSERT_TRUE(WaitForUi([&] {
    QApplication::processEvents();
    return Form->width() == Form->minimumSizeHint().width();
  }));
  EXPECT_EQ(sPanel1()->width(), sPanel1()->minimumSizeHint().width());
  EXPECT_EQ(sPanel4()->width(), sPanel4()->minimumSizeHint().width());
}

TEST_F(MainFormTest, ListCounterKeepsToTheRightEndAsItsTextGrows) {
  const int gap = RightEdgeGap(sLabelListInfo(), sPanel8());
  std::vector<tarnwell::ui::TImageRow> rows;
  for (int i = 0; i < 1234; ++i) {
    rows.push_back(tarnwell::ui::MakeRow(QStringLiteral("/gifs/%1.gif").arg(i), i % 3 == 0));
  }
  Inside().ImageList().Model().Append(std::move(rows));
  EXPECT_EQ(sLabelListInfo()->text(), QStringLiteral("412 / 1234"));
  ASSERT_TRUE(WaitForUi([&] { return sLabelListInfo()->width() >= sLabelListInfo()->sizeHint().width(); }));
  EXPECT_EQ(RightEdgeGap(sLabelListInfo(), sPanel8()), gap);
}

}  // namespace
