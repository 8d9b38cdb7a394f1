#include "ui/toolkit/JobThread.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tarnwell::ui {

// One routine handed from the job to the UI thread. It lives on the job's stack
// for as long as the job waits on it.
struct TJobThread::TPendingCall {
  const std::function<void()>* Routine = nullptr;
  std::exception_ptr Failure;
  bool Done = false;
};

TJobThread::TJobThread() {
  // Self-freeing: the deletion runs on the UI thread once the body has ended.
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TJobThread::~TJobThread() {
  // Only reached after finished(); wait() just joins the ended thread.
  wait();
}

void TJobThread::Start() { start(); }

void TJobThread::Terminate() { StopRequested.store(true); }

bool TJobThread::Terminated() const { return StopRequested.load(); }

void TJobThread::run() {
  try {
    Execute();
  } catch (...) {
    // The job has had its chance to report; a stray exception must not take the
    // process down with it.
  }
  {
    std::lock_guard lock(CallMutex);
    BodyEnded = true;
  }
  CallChanged.notify_all();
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
    std::lock_guard lock(CallMutex);
    Pending = &call;
  }
  // The normal path: the UI thread's event loop picks the routine up. A UI
  // thread that is inside StopAndWait() is woken by the condition instead.
  QMetaObject::invokeMethod(this, [this] { ServePending(); }, Qt::QueuedConnection);
  CallChanged.notify_all();

  std::unique_lock lock(CallMutex);
  CallChanged.wait(lock, [&call] { return call.Done; });
  if (call.Failure) {
    std::rethrow_exception(call.Failure);
  }
}

void TJobThread::ServePending() {
  TPendingCall* call = nullptr;
  {
    std::lock_guard lock(CallMutex);
    call = Pending;
    Pending = nullptr;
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
    std::lock_guard lock(CallMutex);
    call->Failure = failure;
    call->Done = true;
  }
  CallChanged.notify_all();
}

void TJobThread::StopAndWait() {
  Terminate();
  if (!isRunning() && !isFinished()) {
    return;  // never started
  }
  for (;;) {
    {
      std::unique_lock lock(CallMutex);
      CallChanged.wait(lock, [this] { return Pending != nullptr || BodyEnded; });
      if (Pending == nullptr && BodyEnded) {
        break;
      }
    }
    ServePending();
  }
  wait();
}

}  // namespace tarnwell::ui
