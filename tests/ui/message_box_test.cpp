// Message boxes: answers through the responder, the real box's buttons, icons,
// Escape, placement; and the hint text renderer.
#include "ui/toolkit/look.h"
#include "ui/toolkit/message_box.h"
#include "ui_wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

#include <optional>

#include <gtest/gtest.h>

namespace {

using namespace tarnwell::ui;

// Removes any responder a test installed, whatever the test's outcome.
class MessageBoxTest : public ::testing::Test {
 protected:
  void TearDown() override { SetMessageResponder({}); }
};

TEST_F(MessageBoxTest, ResponderAnswersInPlaceOfTheBoxAndSeesTheRequest) {
  QWidget parent;
  TMessageRequest seen;
  int calls = 0;
  // The responder records the request and counts its calls. The test then checks that the answer
  // is exactly what it returned and that every field, CR LF in the text included, reached it
  // unchanged.
  SetMessageResponder([&](const TMessageRequest& r) {
    seen = r;
    ++calls;
    return TAnswer::No;
  });
  const TAnswer answer = ShowMessage(&parent, TMessageKind::Confirmation, TButtons::YesNo,
                                     QStringLiteral("Replace?\r\nThe file exists."), TPlacement::CenterOnScreen);
  EXPECT_EQ(answer, TAnswer::No);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen.Parent, &parent);
  EXPECT_EQ(seen.Kind, TMessageKind::Confirmation);
  EXPECT_EQ(seen.Buttons, TButtons::YesNo);
  EXPECT_EQ(seen.Text, QStringLiteral("Replace?\r\nThe file exists."));
  EXPECT_EQ(seen.Placement, TPlacement::CenterOnScreen);
}

// One Escape case holds the button set asked for, the standard buttons the box must show for it,
// and the answer Escape must give.
struct TEscapeCase {
  const char* Name;
  TButtons Buttons;
  QMessageBox::StandardButtons Expected;
  TAnswer EscapeAnswer;
};

// Lets gtest name the case in failure output.
void PrintTo(const TEscapeCase& c, std::ostream* os) { *os << c.Name; }

class EscapeKey : public MessageBoxTest, public ::testing::WithParamInterface<TEscapeCase> {};

TEST_P(EscapeKey, AnswersNoOrCancel) {
  const TEscapeCase& c = GetParam();
  QWidget parent;
  parent.show();
  const std::unique_ptr<QMessageBox> box =
      CreateMessageBox({&parent, TMessageKind::Warning, c.Buttons, QStringLiteral("text"), TPlacement::CenterOnMainWindow});
  // Checks the mapping from TButtons to Qt's standard buttons before the key press.
  EXPECT_EQ(box->standardButtons(), c.Expected);
  box->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
  QTest::keyClick(box.get(), Qt::Key_Escape);
  // The box closes through the event loop after the key, so the answer is read only once it is
  // hidden.
  ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return !box->isVisible(); }));
  EXPECT_EQ(AnswerOf(*box, c.Buttons), c.EscapeAnswer);
}

// On an Ok-only box Escape answers Ok. With No or Cancel present, Escape answers that button
// instead. The lambda names each instance after its case, for example
// EscapeKey.AnswersNoOrCancel/YesNo.
INSTANTIATE_TEST_SUITE_P(
    MessageBox, EscapeKey,
    ::testing::Values(TEscapeCase{"Ok", TButtons::Ok, QMessageBox::Ok, TAnswer::Ok},
                      TEscapeCase{"YesNo", TButtons::YesNo, QMessageBox::Yes | QMessageBox::No, TAnswer::No},
                      TEscapeCase{"OkCancel", TButtons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel,
                                  TAnswer::Cancel}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MessageBoxTest, ClickedButtonGivesItsAnswer) {
  const std::unique_ptr<QMessageBox> box =
      CreateMessageBox({nullptr, TMessageKind::Confirmation, TButtons::YesNo, QStringLiteral("?"), TPlacement::CenterOnMainWindow});
  box->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
  // A programmatic click on Yes must map back through AnswerOf to TAnswer::Yes.
  box->button(QMessageBox::Yes)->click();
  EXPECT_EQ(AnswerOf(*box, TButtons::YesNo), TAnswer::Yes);
}

// The close box counts as Escape unless the request says what it answers.
TEST_F(MessageBoxTest, CloseBoxGivesTheRequestsAnswerOrEscapes) {
  // Runs once with no close answer and once with Yes, so both sides of the close-box rule are
  // checked.
  for (const std::optional<TAnswer> closeAnswer : {std::optional<TAnswer>(), std::optional<TAnswer>(TAnswer::Yes)}) {
    TMessageRequest request{nullptr, TMessageKind::Confirmation, TButtons::YesNo, QStringLiteral("?"),
                            TPlacement::CenterOnMainWindow, closeAnswer};
    const std::unique_ptr<QMessageBox> closed = CreateMessageBox(request);
    closed->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(closed.get()));
    closed->close();
    // With no close answer, value_or gives No, the same as Escape on YesNo.
    EXPECT_EQ(AnswerOf(*closed, TButtons::YesNo), closeAnswer.value_or(TAnswer::No));

    // Escape and the buttons keep their own answers.
    const std::unique_ptr<QMessageBox> escaped = CreateMessageBox(request);
    escaped->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(escaped.get()));
    QTest::keyClick(escaped.get(), Qt::Key_Escape);
    ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return !escaped->isVisible(); }));
    // Even when the close box answers Yes, Escape still answers No.
    EXPECT_EQ(AnswerOf(*escaped, TButtons::YesNo), TAnswer::No);
  }
}

TEST_F(MessageBoxTest, KindsHaveTheirIconsAndTextBreaksLines) {
  const struct {
    TMessageKind Kind;
    QMessageBox::Icon Icon;
  } kinds[] = {{TMessageKind::Warning, QMessageBox::Warning},
               {TMessageKind::Error, QMessageBox::Critical},
               {TMessageKind::Information, QMessageBox::Information},
               {TMessageKind::Confirmation, QMessageBox::Question}};
  for (const auto& k : kinds) {
    const auto box = CreateMessageBox({nullptr, k.Kind, TButtons::Ok, QStringLiteral("one\r\ntwo"), TPlacement::CenterOnMainWindow});
    EXPECT_EQ(box->icon(), k.Icon);
    // The CR LF in the text must come out as a single LF.
    EXPECT_EQ(box->text(), QStringLiteral("one\ntwo"));
    EXPECT_TRUE(box->isModal());
  }
}

TEST_F(MessageBoxTest, PlacementDecidesWhatTheBoxIsCentredOn) {
  QWidget window;
  window.setGeometry(10, 10, 300, 200);
  window.show();
  const auto onWindow = CreateMessageBox({&window, TMessageKind::Error, TButtons::Ok, QStringLiteral("x"), TPlacement::CenterOnMainWindow});
  EXPECT_EQ(onWindow->parentWidget(), &window);

  const auto onScreen = CreateMessageBox({&window, TMessageKind::Error, TButtons::Ok, QStringLiteral("x"), TPlacement::CenterOnScreen});
  // Centring on the screen drops the parent, so the box is placed by the screen rather than the
  // window.
  EXPECT_EQ(onScreen->parentWidget(), nullptr);
  const QPoint screenCentre = QApplication::primaryScreen()->availableGeometry().center();
  // Allows two pixels of rounding between the frame's centre and the centre of the screen's
  // available area.
  EXPECT_LE((onScreen->frameGeometry().center() - screenCentre).manhattanLength(), 2);
}

TEST(HintHtml, BreaksLinesAndKeepsBold) {
  EXPECT_EQ(HintHtml(QStringLiteral("Clear list")), QStringLiteral("Clear list"));
  EXPECT_EQ(HintHtml(QStringLiteral("Open PDF<br>Status: <b>on</b>")), QStringLiteral("Open PDF<br>Status: <b>on</b>"));
  // Plain text with line breaks, CR LF or LF alike, gets <br> for each break and is wrapped in
  // <qt>. Text without breaks, or already holding tags as on the line above, comes back unchanged.
  EXPECT_EQ(HintHtml(QStringLiteral("first\r\nsecond\nthird")), QStringLiteral("<qt>first<br>second<br>third</qt>"));
  EXPECT_TRUE(Qt::mightBeRichText(HintHtml(QStringLiteral("a<br><b>b</b>"))));
}

}  // namespace

namespace {

// The hint renderer's style as the user sees it: a real tooltip of a long
// two-line hint.
TEST(HintStyle, PaleYellowAtMostTwoHundredFortyPixelsWide) {
  QWidget owner;
  owner.resize(200, 100);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  const QString hint = tarnwell::ui::HintHtml(
      QStringLiteral("Open PDF after conversion, a hint long enough to need more than one line of text\r\n"
                     "Status: <b>on</b>"));
  // Shows a real tooltip so that the hint's style is checked as drawn.
  QToolTip::showText(owner.mapToGlobal(QPoint(10, 10)), hint, &owner);
  QWidget* tip = nullptr;
  // QTipLabel is the widget class Qt uses for tooltips, and the loop polls the top-level widgets
  // until a visible one appears.
  ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->inherits("QTipLabel") && w->isVisible()) {
        tip = w;
      }
    }
    return tip != nullptr;
  }));
  EXPECT_LE(tip->width(), 240);
  // Samples a pixel near the top-right corner, clear of the text, and compares the RGB bits only.
  EXPECT_EQ(tip->grab().toImage().pixelColor(tip->width() - 3, 2).rgb() & 0xffffff,
            QColor(250, 252, 182).rgb() & 0xffffff);
  // Setting TARNWELL_SAVE_HINT to a file path saves an image of the tooltip there.
  if (qEnvironmentVariableIsSet("TARNWELL_SAVE_HINT")) {
    tip->grab().save(qEnvironmentVariable("TARNWELL_SAVE_HINT"));
  }
  QToolTip::hideText();
}

}  // namespace
