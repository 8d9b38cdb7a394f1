#include "ui/toolkit/job_thread.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <new>

namespace tarnwell::ui {

// One routine handed from the job to the UI thread. It lives on the job's stack
// for as long as the job waits on it.
struct TJobThread::TPendingCall {
  const std::function<void()>* Routine = nullptr;
  std::exception_ptr Failure;
  bool Done = false;
};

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
  // Only reached after finished(); wait() just joins the ended thread.
  wait();
}

void TJobThread::Start() { start(); }

void TJobThread::Terminate() { stopRequested_.store(true); }

bool TJobThread::Terminated() const { return stopRequested_.load(); }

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
    Execute();
  } catch (...) {
    // Not lost: the owner hears of it through Ended().
    try {
      failure_ = FailureText(std::current_exception());
    } catch (...) {
      failure_ = QStringLiteral("Out of memory");  // no room even for the text
    }
  }
  {
    std::lock_guard lock(callMutex_);
    bodyEnded_ = true;
  }
  callChanged_.notify_all();
}

void TJobThread::Synchronize(const std::function<void()>& routine) {
  if (QThread::currentThread() == thread()) {
    // Already on the UI thread (a job body run directly in a test): just run it.
    routine();
    return;
  }
  TPendingCall call;
  call.Routine = &routine;
  {
    std::lock_guard lock(callMutex_);
    pending_ = &call;
  }
  // The normal path: the UI thread's event loop picks the routine up. A UI
  // thread that is inside StopAndWait() is woken by the condition instead.
  QMetaObject::invokeMethod(this, [this] { ServePending(); }, Qt::QueuedConnection);
  callChanged_.notify_all();

  std::unique_lock lock(callMutex_);
  callChanged_.wait(lock, [&call] { return call.Done; });
  if (call.Failure) {
    std::rethrow_exception(call.Failure);
  }
}

void TJobThread::ServePending() {
  TPendingCall* call = nullptr;
  {
    std::lock_guard lock(callMutex_);
    call = pending_;
    pending_ = nullptr;
  }
  if (call == nullptr) {
    return;  // already served (by StopAndWait, or a stale queued event)
  }
  std::exception_ptr failure;
  try {
    (*call->Routine)();
  } catch (...) {
    failure = std::current_exception();
  }
  {
    std::lock_guard lock(callMutex_);
    call->Failure = failure;
    call->Done = true;
  }
  callChanged_.notify_all();
}

void TJobThread::StopAndWait() {
  Terminate();
  if (!isRunning() && !isFinished()) {
    return;  // never started
  }
  for (;;) {
    {
      std::unique_lock lock(callMutex_);
      callChanged_.wait(lock, [this] { return pending_ != nullptr || bodyEnded_; });
      if (pending_ == nullptr && bodyEnded_) {
        break;
      }
    }
    ServePending();
  }
  wait();
}

}  // namespace tarnwell::ui
