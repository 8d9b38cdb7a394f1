// The shown main window with what its job tests need: real GIF files in a
// temporary folder, message boxes answered by a responder that records them,
// the desktop opener replaced by a recorder, and helpers that drive modal
// dialogs, drops and the status line as a person would see them.
#pragma once

#include "form_fixture.h"
#include "ui/status_line.h"

#include "ui/toolkit/message_box.h"

#include "jobs/job_texts.h"

#include "gif_fixtures.h"
#include "temp_folder.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarnwell::test_support {

// Runs `act` on the next visible modal widget of type T, from inside its own
// event loop, for as long as the returned watch lives (keep it until the
// dialog has been dealt with); a dialog that never comes then fails the test's
// own expectations instead of hanging it.
template <class T>
[[nodiscard]] std::unique_ptr<QTimer> WhenModalShows(std::function<void(T&)> act) {
  auto poll = std::make_unique<QTimer>();
  QTimer* timer = poll.get();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act)] {
    if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget()); widget != nullptr && widget->isVisible()) {
      timer->stop();
      act(*widget);
    }
  });
  poll->start(10);
  return poll;
}

// Types `text` into a file dialog's name box and presses Enter, as a person
// picking files by name does.
inline void TypeIntoFileDialog(QFileDialog& dialog, const QString& text) {
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  name->setText(text);
  QTest::keyClick(name, Qt::Key_Return);
}

// Types `text` into `widget` one character at a time, as key presses that
// carry the character (QTest's own key clicks know only ASCII).
inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

// One time the status line showed a job's status: its text, the gauge's value,
// whether the gauge showed its percentage, and whether the text fits the room
// the label has.
struct TStatusShown {
  QString Text;
  int Progress = 0;
  bool PercentShown = false;
  bool TextFits = false;
};

}  // namespace tarnwell::test_support

class WindowJobsTest : public MainFormTest {
 protected:
  static constexpr int kWideWindow = 1280;

  void SetUp() override {
    MainFormTest::SetUp();
    tarnwell::ui::SetMessageResponder([this](const tarnwell::ui::TMessageRequest& request) {
      Messages.push_back(request);
      if (OnMessage) {
        return OnMessage(request);
      }
      return request.Buttons == tarnwell::ui::TButtons::YesNo ? tarnwell::ui::TAnswer::Yes
                                                              : tarnwell::ui::TAnswer::Ok;
    });
    Inside().SetShellOpener([this](const std::string& target) {
      Opened.push_back(target);
      if (OnShellOpen) {
        OnShellOpen();
      }
    });
    statusWatch_.Watch(Inside().StatusLine(), sLabelFXCurrentImage(), sGaugeProcess());
    // Wide enough for the status line to show the tests' paths whole.
    ASSERT_TRUE(ResizeTo(kWideWindow));
    QObject::connect(sGaugeProcess(), &QProgressBar::valueChanged, Form.get(),
                     [this](int value) { ProgressValues.push_back(value); });
  }

  void TearDown() override {
    MainFormTest::TearDown();
    tarnwell::ui::SetMessageResponder({});
  }

  // Writes `image` as `name` in the temporary folder; returns its path.
  std::string Gif(const std::string& name, const tarnwell::test_support::GifImage& image) {
    const std::string path = Folder.File(name);
    tarnwell::test_support::WriteGif(path, image);
    return path;
  }

  // Makes every report of the jobs started from now on wait until the window has
  // shown it (OnStatusShown then sees each status while the job waits for it).
  void FollowEveryReport() { Inside().SetReportPacing(tarnwell::ui::TReportPacing::EachReport); }

  // Waits until no job runs any more (its thread has finished).
  bool WaitForJobEnd() {
    return tarnwell::test_support::WaitForUi([&] { return !Inside().JobRunning(); });
  }

  // Reads `paths` into the list with the loading job, as the three ways in do.
  // The statuses and progress it showed are forgotten.
  void AddRows(const std::vector<std::string>& paths) {
    ASSERT_TRUE(Inside().StartReading(paths));
    ASSERT_TRUE(WaitForJobEnd());
    StatusShown.clear();
    ProgressValues.clear();
  }

  // The list's rows: caption and sub-items, one string per row.
  QStringList Rows() const {
    QStringList rows;
    const tarnwell::ui::TImageListModel& model = Inside().ImageList().Model();
    for (int i = 0; i < model.Count(); ++i) {
      rows << model.PathText(i) + " | " + tarnwell::ui::SubItems(model, i).join(" | ") +
                  (model.Row(i).Ticked ? " | ticked" : " | not ticked");
    }
    return rows;
  }

  void SetOutput(const std::string& path) { sFilenameEditOutput()->setText(QString::fromStdString(path)); }

  // Drops local paths onto the list's viewport the way Qt delivers a drop;
  // returns whether the list took the drag.
  bool DropOnList(const QStringList& paths) { return Drop(sListViewImages()->viewport(), paths); }

  static bool Drop(QWidget* target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) {
      urls << QUrl::fromLocalFile(path);
    }
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
      return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
  }

  // Every time the current-image label was shown, in order; OnStatusShown runs
  // right then (while the job waits, when every report is followed).
  std::vector<tarnwell::test_support::TStatusShown> StatusShown;
  std::function<void(const tarnwell::test_support::TStatusShown&)> OnStatusShown;
  // Runs when the status line turns to "Writing PDF document..." (while the job
  // waits, when every report is followed: the save begins right after it).
  std::function<void()> OnWritingShown;
  // Every value the progress gauge took, in order.
  std::vector<int> ProgressValues;

  std::vector<tarnwell::ui::TMessageRequest> Messages;
  // Answers the boxes; unset: Yes for questions, OK otherwise.
  std::function<tarnwell::ui::TAnswer(const tarnwell::ui::TMessageRequest&)> OnMessage;
  std::vector<std::string> Opened;
  std::function<void()> OnShellOpen;
  tarnwell::test_support::TTempFolder Folder;

 private:
  // Reads the controls through its own pointers: it may still be told while the
  // window is being destroyed (and Form is already null).
  class TStatusWatch final : public QObject {
   public:
    explicit TStatusWatch(WindowJobsTest& test) : test_(test) {}
    void Watch(const tarnwell::ui::TStatusLine& line, QLabel* label, QProgressBar* gauge) {
      label_ = label;
      gauge_ = gauge;
      connect(&line, &tarnwell::ui::TStatusLine::StatusShown, this, &TStatusWatch::Shown);
    }

   private:
    void Shown() {
      if (label_->text() == QLatin1String(tarnwell::jobs::kWritingStatusText)) {
        if (test_.OnWritingShown) {
          test_.OnWritingShown();
        }
        return;
      }
      const tarnwell::test_support::TStatusShown shown{
          label_->text(), gauge_->value(), gauge_->isTextVisible(),
          label_->fontMetrics().horizontalAdvance(label_->text()) <= label_->contentsRect().width()};
      test_.StatusShown.push_back(shown);
      if (test_.OnStatusShown) {
        test_.OnStatusShown(shown);
      }
    }

    WindowJobsTest& test_;
    QLabel* label_ = nullptr;
    QProgressBar* gauge_ = nullptr;
  };
  TStatusWatch statusWatch_{*this};
};
