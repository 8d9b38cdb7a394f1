#include "ui/job_thread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMetaObject>

#include <new>

namespace tarnwell::ui {

namespace {

// How often StopAndWait() looks for a routine the job hands over while it waits.
constexpr int kServeIntervalMs = 5;

}  // namespace

TJobThread::TJobThread() {
  // finished() comes from the job's thread; with this object (which lives on the
  // UI thread) as context the lambda runs on the UI thread. Listeners hear of the
  // end while the job still exists; the deletion follows through the event loop.
  connect(this, &QThread::finished, this, [this] {
    Finished();
    emit Ended(failure_);
    deleteLater();
  });
}

TJobThread::~TJobThread() {
  // Only reached after finished() (or StopAndWait()); this just joins the ended thread.
  wait();
}

QString TJobThread::FailureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return QStringLiteral("Out of memory");
  } catch (const std::exception& e) {
    const QString text = QString::fromLocal8Bit(e.what());
    return text.isEmpty() ? QStringLiteral("Unknown error") : text;
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

void TJobThread::run() {
  try {
    Work();
  } catch (...) {
    // Not lost: the owner hears of it through Ended().
    try {
      failure_ = FailureText(std::current_exception());
    } catch (...) {
      failure_ = QStringLiteral("Out of memory");  // no room even for the text
    }
  }
}

void TJobThread::RunOnUiThread(const std::function<void()>& routine) {
  if (QThread::currentThread() == thread()) {
    routine();  // already on the UI thread (a job body run directly in a test)
    return;
  }
  std::exception_ptr failure;
  // Posted to this object, which lives on the UI thread; StopAndWait() runs it
  // there too if the UI thread is waiting for this job.
  QMetaObject::invokeMethod(
      this,
      [&routine, &failure] {
        try {
          routine();
        } catch (...) {
          failure = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (failure) {
    std::rethrow_exception(failure);
  }
}

void TJobThread::StopAndWait() {
  requestInterruption();
  if (!isRunning() && !isFinished()) {
    return;  // never started
  }
  while (!wait(QDeadlineTimer(kServeIntervalMs))) {
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  }
}

}  // namespace tarnwell::ui
