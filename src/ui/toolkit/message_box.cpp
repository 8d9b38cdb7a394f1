/*
 * Builds and runs the program's modal message boxes. CreateMessageBox turns a request into a
 * configured box, ShowMessage runs it modally, and AnswerOf maps the finished box back to a
 * TAnswer. When a responder is installed, it answers the request before any box is built. The box
 * subclass records whether it was closed without a button, and AnswerOf checks that before the
 * clicked button, so a request's close-box answer can differ from Escape's.
 */
#include "ui/toolkit/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <utility>

namespace tarnwell::ui {

namespace {

// A box that tells its close box from its Escape key: Escape clicks the escape
// button before the box closes, the close box closes it with no button clicked.
class TMessageDialog final : public QMessageBox {
 public:
  TMessageDialog(QWidget* parent, std::optional<TAnswer> closeBoxAnswer)
      : QMessageBox(parent), closeBoxAnswer_(closeBoxAnswer) {}

  // The close box's answer when the box was closed with it.
  [[nodiscard]] std::optional<TAnswer> CloseBoxAnswer() const {
    return closedByCloseBox_ ? closeBoxAnswer_ : std::nullopt;
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Escape clicks the escape button before the box closes, so a close with no clicked button did
    // not come from Escape or any other button.
    closedByCloseBox_ = clickedButton() == nullptr;
    QMessageBox::closeEvent(event);
  }

 private:
  std::optional<TAnswer> closeBoxAnswer_;
  bool closedByCloseBox_ = false;
};

TMessageResponder& Responder() {
  // A function-local static built on first use; it is empty until a responder is installed.
  static TMessageResponder responder;
  return responder;
}

QMessageBox::Icon IconOf(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Warning:
      return QMessageBox::Warning;
    case TMessageKind::Error:
      return QMessageBox::Critical;
    case TMessageKind::Information:
      return QMessageBox::Information;
    case TMessageKind::Confirmation:
      return QMessageBox::Question;
  }
  // Reached only for a value outside the enumeration.
  return QMessageBox::NoIcon;
}

QString CaptionOf(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Warning:
      return QStringLiteral("Warning");
    case TMessageKind::Error:
      return QStringLiteral("Error");
    case TMessageKind::Information:
      return QStringLiteral("Information");
    case TMessageKind::Confirmation:
      return QStringLiteral("Confirm");
  }
  return {};
}

void CenterOnScreen(QMessageBox& box, const QWidget* near) {
  // Uses the given widget's screen, else the primary screen; with no screen at all, the box stays
  // where Qt puts it.
  QScreen* screen = near != nullptr && near->screen() != nullptr ? near->screen()
                                                                 : QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    return;
  }
  // Sizing comes first so the frame geometry has the box's final size and its centre lands on the
  // centre of the available area.
  box.adjustSize();
  QRect frame = box.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  box.move(frame.topLeft());
}

}  // namespace

std::unique_ptr<QMessageBox> CreateMessageBox(const TMessageRequest& request) {
  // Centred on the main window is what QMessageBox does with a parent; centred
  // on the screen needs a box of its own (no parent) moved by hand.
  QWidget* parent = request.Placement == TPlacement::CenterOnMainWindow ? request.Parent : nullptr;
  auto box = std::make_unique<TMessageDialog>(parent, request.CloseBoxAnswer);
  box->setIcon(IconOf(request.Kind));
  box->setWindowTitle(CaptionOf(request.Kind));
  QString text = request.Text;
  // CR LF becomes LF so each break shows once; plain text format keeps the text from being read as
  // rich text.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  box->setTextFormat(Qt::PlainText);
  box->setText(text);
  // Application modal blocks the whole program, not only a parent, which matters for a box with no
  // parent.
  box->setWindowModality(Qt::ApplicationModal);
  switch (request.Buttons) {
    case TButtons::Ok:
      box->setStandardButtons(QMessageBox::Ok);
      box->setDefaultButton(QMessageBox::Ok);
      box->setEscapeButton(QMessageBox::Ok);
      break;
    case TButtons::YesNo:
      box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box->setDefaultButton(QMessageBox::Yes);
      box->setEscapeButton(QMessageBox::No);
      break;
    case TButtons::OkCancel:
      box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box->setDefaultButton(QMessageBox::Ok);
      box->setEscapeButton(QMessageBox::Cancel);
      break;
  }
  // Done after the buttons are set so the size measured for centring includes them.
  if (request.Placement == TPlacement::CenterOnScreen) {
    CenterOnScreen(*box, request.Parent);
  }
  return box;
}

TAnswer AnswerOf(const QMessageBox& box, TButtons buttons) {
  // Only boxes from CreateMessageBox carry a close-box answer; any other QMessageBox goes straight
  // to the clicked button.
  if (const auto* dialog = dynamic_cast<const TMessageDialog*>(&box)) {
    if (const std::optional<TAnswer> answer = dialog->CloseBoxAnswer()) {
      return *answer;
    }
  }
  // A box closed without a button yields no standard button here and falls through to Escape's
  // answer below.
  const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
  switch (clicked) {
    case QMessageBox::Yes:
      return TAnswer::Yes;
    case QMessageBox::No:
      return TAnswer::No;
    case QMessageBox::Ok:
      return TAnswer::Ok;
    case QMessageBox::Cancel:
      return TAnswer::Cancel;
    default:
      break;
  }
  // No button recorded: the box was closed some other way, which counts as Escape.
  switch (buttons) {
    // Escape's answer for each button set: No for Yes/No, Cancel for OK/Cancel, Ok for OK alone.
    case TButtons::YesNo:
      return TAnswer::No;
    case TButtons::OkCancel:
      return TAnswer::Cancel;
    case TButtons::Ok:
      break;
  }
  return TAnswer::Ok;
}

TAnswer ShowMessage(QWidget* parent, TMessageKind kind, TButtons buttons, const QString& text,
                    TPlacement placement) {
  return ShowMessage(TMessageRequest(parent, kind, buttons, text, placement));
}

TAnswer ShowMessage(const TMessageRequest& request) {
  if (const TMessageResponder& responder = Responder()) {
    // The responder answers in place of the box; no widget is created.
    return responder(request);
  }
  const std::unique_ptr<QMessageBox> box = CreateMessageBox(request);
  // exec blocks in a nested event loop until the box closes; the box is read afterwards and freed
  // on return.
  box->exec();
  return AnswerOf(*box, request.Buttons);
}

TMessageResponder SetMessageResponder(TMessageResponder responder) {
  // std::exchange returns the old responder so a test can put it back afterwards.
  return std::exchange(Responder(), std::move(responder));
}

}  // namespace tarnwell::ui
