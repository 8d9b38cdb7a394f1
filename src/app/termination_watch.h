// How the window program ends when it is asked to from outside its window: by a
// termination signal (kill, a shutdown, the terminal it was started from closed,
// Ctrl+C there) or by the desktop session ending.
//
// Either way the program ends in good order without asking anything, as if the
// window had been closed and the stop confirmed: a conversion stops as a confirmed
// Stop does (nothing is written; a file already at the output path stays as it
// was; its save leaves no temporary file), a reading stops, and the window closes
// once the job's thread has ended (TMainForm::StopConversionAndClose). Every dialog
// open at that moment (a question, an error box, a file dialog) is dismissed as
// Escape dismisses it, and so is every dialog that opens from then on, so that none
// keeps the program alive: the answers Escape gives change nothing (No to a
// question, Cancel to a file dialog).
//
// Signals: the first one is announced on TTerminationSignals' descriptor, which the
// watch follows with a QSocketNotifier (a dialog's own event loop serves it too);
// the program then ends with ExitStatus(), 128 + the signal's number. A second
// signal ends the program at once (TTerminationSignals), removing the temporary
// file of a save under way, which the window's conversion names to the signals.
//
// The session: a session manager ending the session ("Die" in the X session
// protocol) makes Qt send the application a Quit event, which would close the
// window the way its close box does, asking whether to cancel a conversion. The
// watch takes that event first and ends the program as for a signal; the exit
// status stays the window's (0). When the display itself goes away, Qt ends the
// program with exit(1) from inside its event loop: TTerminationSignals removes a
// save's temporary file then.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

namespace tarnwell::platform {
class TTerminationSignals;
}  // namespace tarnwell::platform

namespace tarnwell::ui {
class TMainForm;
}  // namespace tarnwell::ui

namespace tarnwell::app {

class TTerminationWatch final : public QObject {
 public:
  // Made once the QApplication exists; `termination` outlives the watch. A signal
  // that came before (while the program started) is acted on once an event loop
  // runs.
  explicit TTerminationWatch(platform::TTerminationSignals& termination);

  TTerminationWatch(const TTerminationWatch&) = delete;
  TTerminationWatch& operator=(const TTerminationWatch&) = delete;

  // The window to close; its conversions from now on stop at the first signal and
  // name their temporary files to the signals. `window` may go before the watch.
  void Watch(ui::TMainForm& window);

  // True once the program has been asked to end (a signal or the session's end
  // was acted on).
  [[nodiscard]] bool Ending() const { return ending_; }
  // The program's exit status: 128 + the number of the signal that came, or
  // `status` when none did.
  [[nodiscard]] int ExitStatus(int status) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Dismisses the open dialogs and stops and closes the window.
  void EndProgram();

  platform::TTerminationSignals& signals_;
  QSocketNotifier notifier_;
  QPointer<ui::TMainForm> window_;
  bool ending_ = false;
};

}  // namespace tarnwell::app
