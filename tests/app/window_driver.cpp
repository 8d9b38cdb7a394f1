// A hand for the real window program in its tests, loaded into it with LD_PRELOAD:
// it uses the window as a person would, through its widgets. It says when the
// window is shown. With TARNWELL_DRIVER_OUTPUT set to a PDF path, once the files
// named on the command line are listed, it sets that path as the output, presses
// Start and answers Yes when asked whether to replace the file. What it did goes
// to stderr, one line a step, so a test can follow.
//
// It runs as QCoreApplication starts (Q_COREAPP_STARTUP_FUNCTION) and then from a
// timer, which dialogs' own event loops serve too.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

// The shown main window's control of type T named `name`, or null.
template <class T>
T* Control(const char* name) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible()) {
      return widget->findChild<T*>(QString::fromLatin1(name));
    }
  }
  return nullptr;
}

void Say(const char* step) {
  std::fprintf(stderr, "window driver: %s\n", step);
  std::fflush(stderr);
}

void StartDriving() {
  const QString output = qEnvironmentVariable("TARNWELL_DRIVER_OUTPUT");
  auto* timer = new QTimer(QCoreApplication::instance());
  QObject::connect(timer, &QTimer::timeout, timer, [timer, output, shown = false, started = false]() mutable {
    if (!shown) {
      if (Control<QAbstractButton>("sBitBtnStart") == nullptr) {
        return;
      }
      shown = true;
      Say("the window is shown");
      if (output.isEmpty()) {
        timer->stop();
        return;
      }
    }
    if (!started) {
      auto* start = Control<QAbstractButton>("sBitBtnStart");
      auto* list = Control<QAbstractItemView>("sListViewImages");
      auto* edit = Control<QLineEdit>("sFilenameEditOutput");
      // The reading has ended once Start reads "Start" again over a filled list.
      if (start == nullptr || list == nullptr || edit == nullptr || list->model()->rowCount() == 0 ||
          start->text() != QStringLiteral("Start") || !start->isEnabled()) {
        return;
      }
      edit->setText(output);
      started = true;
      Say("pressing Start");
      // Queued: the question it asks runs an event loop, in which this timer
      // must fire again.
      QMetaObject::invokeMethod(start, &QAbstractButton::click, Qt::QueuedConnection);
      return;
    }
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box != nullptr && box->isVisible() && box->text().contains(QStringLiteral("already exists"))) {
      timer->stop();
      Say("replacing the file");
      box->button(QMessageBox::Yes)->click();
    }
  });
  timer->start(10);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriving)
