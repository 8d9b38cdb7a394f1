// The program's modal message boxes, all through one function.
//
// Every message of the program goes through ShowMessage(), so a test can
// answer them without a modal loop by installing a responder. The responder is
// the one piece of global state in this layer; it is meant for tests only.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QMessageBox;
class QWidget;

namespace tarnwell::ui {

enum class TMessageKind { Warning, Error, Information, Confirmation };
enum class TButtons { Ok, YesNo, OkCancel };
enum class TAnswer { Ok, Yes, No, Cancel };
enum class TPlacement { CenterOnMainWindow, CenterOnScreen };

// What a message box was asked to show; handed to a responder.
struct TMessageRequest {
  TMessageRequest() = default;
  TMessageRequest(QWidget* parent, TMessageKind kind, TButtons buttons, QString text,
                  TPlacement placement = TPlacement::CenterOnMainWindow,
                  std::optional<TAnswer> closeBoxAnswer = std::nullopt)
      : Parent(parent), Kind(kind), Buttons(buttons), Text(std::move(text)), Placement(placement),
        CloseBoxAnswer(closeBoxAnswer) {}

  QWidget* Parent = nullptr;
  TMessageKind Kind = TMessageKind::Information;
  TButtons Buttons = TButtons::Ok;
  QString Text;
  TPlacement Placement = TPlacement::CenterOnMainWindow;
  // What closing the box with its close box answers; unset: the same as Escape.
  // A responder simulating the close box answers this.
  std::optional<TAnswer> CloseBoxAnswer;
};

using TMessageResponder = std::function<TAnswer(const TMessageRequest&)>;

// Shows a modal message box and returns the answer. Texts may break lines with
// CR LF. Escape answers No in a Yes/No box, Cancel in an OK/Cancel box and OK in
// an OK box; closing the box counts as Escape.
TAnswer ShowMessage(QWidget* parent, TMessageKind kind, TButtons buttons, const QString& text,
                    TPlacement placement = TPlacement::CenterOnMainWindow);
// The same for a request that sets more, such as what the close box answers.
TAnswer ShowMessage(const TMessageRequest& request);

// Installs (or, with an empty function, removes) the responder that answers
// every ShowMessage() call in place of a real box. Returns the previous one.
TMessageResponder SetMessageResponder(TMessageResponder responder);

// Builds, without showing it, the box ShowMessage() would run: for callers that
// need it non-modal and for tests of its buttons and keys.
[[nodiscard]] std::unique_ptr<QMessageBox> CreateMessageBox(const TMessageRequest& request);

// The answer a finished box stands for: the button chosen, or, for a box closed
// with its close box, the request's CloseBoxAnswer (Escape's answer when unset).
[[nodiscard]] TAnswer AnswerOf(const QMessageBox& box, TButtons buttons);

}  // namespace tarnwell::ui
