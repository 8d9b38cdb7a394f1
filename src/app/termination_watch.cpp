#include "app/termination_watch.h"

#include "platform/termination_signals.h"
#include "ui/main_form.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

namespace tarnwell::app {

TTerminationWatch::TTerminationWatch(platform::TTerminationSignals& termination)
    : signals_(termination), notifier_(termination.NotifyFd(), QSocketNotifier::Read) {
  connect(&notifier_, &QSocketNotifier::activated, this, [this] {
    signals_.Drain();
    EndProgram();
  });
  // On the application: sees its Quit event and every dialog being shown.
  QCoreApplication::instance()->installEventFilter(this);
}

void TTerminationWatch::Watch(ui::TMainForm& window) {
  window_ = &window;
  window.SetTerminationSignals(&signals_);
}

int TTerminationWatch::ExitStatus(int status) const {
  const int signal = signals_.Received();
  return signal != 0 ? platform::ExitStatusForSignal(signal) : status;
}

bool TTerminationWatch::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Quit:
      // Qt's own Quit once the window has closed goes on; one while it is open
      // comes from outside (the session ending).
      if (watched == QCoreApplication::instance() && !window_.isNull() && window_->isVisible()) {
        event->ignore();
        EndProgram();
        return true;
      }
      break;
    case QEvent::Show:
      // Dismissed from inside its own event loop: exec() has not started it yet.
      if (auto* dialog = qobject_cast<QDialog*>(watched); dialog != nullptr && ending_) {
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
      }
      break;
    default:
      break;
  }
  return false;
}

void TTerminationWatch::EndProgram() {
  if (ending_) {
    return;
  }
  ending_ = true;
  // A dialog waiting in exec() returns once the event loop it runs gets control
  // back, after this; one beneath it in turn.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog != nullptr && dialog->isVisible()) {
      dialog->reject();
    }
  }
  if (!window_.isNull()) {
    window_->StopConversionAndClose();
  }
}

}  // namespace tarnwell::app
