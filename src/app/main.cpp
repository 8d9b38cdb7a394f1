// The window program: refuses to run beside another copy, creates the main
// window and runs the event loop until the window closes.
//
// Usage: tarnwell [--screenshot FILE] [FILE-OR-FOLDER...] (app/command_line.h)
//   Files and folders named on the command line join the image list as if they
//   had been dropped on it (the desktop's "Open with Tarnwell" passes them so).
//   --screenshot FILE: once the window is shown and painted, saves a PNG of it to
//   FILE and quits (exit status 0 when written, 1 when not).
// A termination signal or the session's end closes the window in good order
// (app/termination_watch.h).
// Exit status: 0 when the window was closed or another copy already runs; 1 when a
// product setting is missing (the user has been told), the screenshot failed or
// (Qt's own) the X display went away; 2 for a usage error; 128 + its number after a
// termination signal. --help, --version and usage errors need no display.
#include "app/command_line.h"
#include "app/single_instance_check.h"
#include "app/termination_watch.h"
#include "platform/codepage.h"
#include "platform/heap_tuning.h"
#include "platform/termination_signals.h"
#include "ui/main_form.h"
#include "ui/remembered_settings.h"
#include "ui/widgets.h"
#include "ui/toolkit/look.h"

#include "tarnwell/build_info.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
  // The window converts as tarnwell-convert does, at the same cost.
  tarnwell::platform::KeepFrameSizedBlocksForReuse();
  // Before QApplication, which ends the program when there is no display.
  const tarnwell::app::TCommandLine commandLine =
      tarnwell::app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const std::optional<int> status = tarnwell::app::AnswerWithoutWindow(commandLine)) {
    return *status;
  }

  // From here to the end a termination signal only records itself; the watch acts
  // on it once the event loop runs (a question's or an error box's own loop too).
  tarnwell::platform::TTerminationSignals terminationSignals;

  // QApplication takes the locale from the environment (setlocale(LC_ALL, ""));
  // the texts typed into the window are then in that locale's code page.
  QApplication app(argc, argv);
  tarnwell::app::TTerminationWatch watch(terminationSignals);
  tarnwell::platform::InitAnsiCodePage();
  const QString product = QString::fromLatin1(tarnwell::kProductName);
  QApplication::setApplicationName(product);
  QApplication::setApplicationVersion(QString::fromLatin1(tarnwell::kProductVersion));
  // The title the desktop shows for the program (task bar, window list), and the
  // desktop entry that names its icon.
  QApplication::setApplicationDisplayName(product);
  QGuiApplication::setDesktopFileName(QString::fromLatin1(tarnwell::kApplicationId));

  tarnwell::ui::ApplyLook(app);
  tarnwell::ui::InitIconResources();
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tarnwell.svg")));

  // Held until the process ends.
  const auto instance = tarnwell::app::ClaimSingleInstance();
  if (!instance) {
    return watch.ExitStatus(0);
  }

  tarnwell::ui::TMainForm window(nullptr, tarnwell::ui::TOnlineServer::Maker(), tarnwell::ui::UserSettingsFile());
  if (window.TerminationRequested()) {
    return watch.ExitStatus(1);
  }
  watch.Watch(window);
  if (watch.Ending()) {
    return watch.ExitStatus(0);  // a signal came while a box was shown before the window
  }
  window.show();

  // Named files and folders join the list as if dropped on it.
  QStringList startupPaths;
  for (const std::string& path : commandLine.Paths) {
    startupPaths.append(QFileInfo(QString::fromLocal8Bit(path)).absoluteFilePath());
  }
  if (!startupPaths.isEmpty()) {
    // Once the event loop runs, so that a warning about them shows over the window.
    QTimer::singleShot(0, &window, [&window, startupPaths] { window.AddFilesAndFolders(startupPaths); });
  }

  int grabResult = 0;
  if (commandLine.Screenshot) {
    const QString file = QString::fromLocal8Bit(*commandLine.Screenshot);
    // Give the window a moment to be mapped and painted (and the window manager,
    // if any, to place it) before grabbing.
    QTimer::singleShot(500, &window, [&window, &grabResult, file] {
      const bool written = window.grab().save(file, "PNG");
      if (!written) {
        std::fprintf(stderr, "tarnwell: could not write %s\n", qPrintable(file));
      }
      grabResult = written ? 0 : 1;
      window.close();
    });
  }
  const int result = QApplication::exec();
  // Jobs that ended while the window closed free themselves through the event
  // loop, which no longer runs.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return watch.ExitStatus(grabResult != 0 ? grabResult : result);
}
