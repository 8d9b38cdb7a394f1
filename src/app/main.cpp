// The window program: puts on the look, creates the main window and runs the
// event loop until the window closes.
//
// Options:
//   --screenshot FILE  once the window is shown and painted, saves a PNG of it
//                      to FILE and quits (exit status 0 when written, 1 when not).
#include "ui/MainWindow.h"
#include "ui/toolkit/Look.h"
#include "platform/codepage.h"

#include "tarnwell/build_info.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
  // QApplication takes the locale from the environment (setlocale(LC_ALL, ""));
  // the texts typed into the window are then in that locale's code page.
  QApplication app(argc, argv);
  tarnwell::platform::InitAnsiCodePage();
  QApplication::setApplicationName(QString::fromLatin1(tarnwell::kProductName));
  QApplication::setApplicationVersion(QString::fromLatin1(tarnwell::kProductVersion));

  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                      QStringLiteral("Save a PNG of the window to <file> and quit."),
                                      QStringLiteral("file"));
  parser.addOption(screenshot);
  parser.process(app);

  tarnwell::ui::ApplyLook(app);
  tarnwell::ui::TMainForm window;
  window.show();

  int grabResult = 0;
  if (parser.isSet(screenshot)) {
    const QString file = parser.value(screenshot);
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
  return grabResult != 0 ? grabResult : result;
}
