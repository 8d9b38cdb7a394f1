// The program's main window.
//
// The left half holds the image list with the buttons that fill and edit it, the
// right half the preview, the document's settings, the output file and Start;
// a splitter lies between them, the status line below them and the menu bar,
// which repeats every command, above. Each of these is a part with its own
// controls (image_list_part.h, preview_part.h, document_part.h, status_line.h);
// the window wires them to each other and to the menus, hosts the background
// jobs, puts itself into the busy states a job needs, and reads what it needs
// when it is made: the product settings, what it remembers, and the update check.
//
// Closing the window while a conversion runs asks whether to stop it; the window
// closes once the job's thread has ended.
#pragma once

#include "ui/online_server.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <optional>

namespace tarnwell::platform {
class TTerminationSignals;
}  // namespace tarnwell::platform

namespace tarnwell::ui {

class TMainFormPrivate;

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window at its default size, centred on the desktop, and runs its
  // start-up steps. The update check and the player page go to `onlineServer`
  // (the program passes TOnlineServer::Maker()); a window made without one, as in
  // tests, never goes online. What the window remembers between runs
  // (remembered_settings.h) is read from `rememberIn` as it is made and kept there
  // as it goes (the program passes UserSettingsFile()); a window made without one
  // remembers nothing.
  explicit TMainForm(QWidget* parent = nullptr, std::optional<TOnlineServer> onlineServer = std::nullopt,
                     const QString& rememberIn = QString());
  // Stops and waits for what still runs in the background, and keeps what is
  // remembered.
  ~TMainForm() override;

  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // True when a product setting was missing: the user has been told, and the
  // program ends without using the window.
  [[nodiscard]] bool TerminationRequested() const;

  // The program's termination signals, which the program watches from start to
  // end (app/termination_watch.h); none, as in most tests, when nothing does. The
  // conversions started from then on stop at the first signal even before the
  // window has heard of it, and name their save's temporary file to them, so that
  // a second signal, which ends the program at once, removes it. `termination`
  // outlives the window.
  void SetTerminationSignals(platform::TTerminationSignals* termination);

  // Adds files and folders as a drop onto the list does: a folder gives its own
  // GIF files, any other path is taken by its ".gif" extension, in the given
  // order; nothing found is a warning. Nothing happens while a job runs.
  void AddFilesAndFolders(const QStringList& paths);

  // Stops a running conversion as a confirmed Stop does (the row being converted
  // is finished, or the save under way abandoned: nothing is written, and a file
  // already at the output path stays as it was), then closes the window once the
  // job's thread has ended. A reading is stopped at once; with no job the window
  // closes at once. Asks nothing. The window's own close box and Exit come here
  // after their question; so may anything outside the window that has to end the
  // program in good order.
  void StopConversionAndClose();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class TMainFormPrivate;
  // Tests reach the parts through it (tests/ui/main_form_access.h).
  friend class TMainFormTestAccess;

  std::unique_ptr<TMainFormPrivate> d_;
};

}  // namespace tarnwell::ui
