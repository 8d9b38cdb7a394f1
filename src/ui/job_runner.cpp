/*
 * Runs at most one job thread at a time and remembers other threads to stop later. Start() gives
 * the job away to a thread that frees itself, and its Ended() handler resets the phase to Idle.
 * BusyShown() and BusyLeft() only move the phase forward. StopAll() stops and deletes every live
 * thread, so no end handler runs afterwards.
 */
#include "ui/job_runner.h"

#include <utility>

namespace tarnwell::ui {

TJobRunner::~TJobRunner() { StopAll(); }

void TJobRunner::StopAll() {
  shuttingDown_ = true;
  // Moving out leaves tracked_ empty; current_ is added even when null, which the check below
  // skips.
  std::vector<QPointer<TJobThread>> threads = std::move(tracked_);
  threads.push_back(current_);
  for (const QPointer<TJobThread>& thread : threads) {
    if (!thread.isNull()) {
      thread->StopAndWait();
      delete thread.data();  // its queued end notice goes with it
    }
  }
  phase_ = TPhase::Idle;
}

bool TJobRunner::Start(std::unique_ptr<TJobThread> job, TBusyKind kind, TEnded onEnded) {
  if (Running() || shuttingDown_) {
    return false;  // `job` is deleted here, never started
  }
  TJobThread* started = job.release();  // frees itself from now on
  QObject::connect(started, &TJobThread::Ended, [this, onEnded = std::move(onEnded)](const QString& failure) {
    // Read before phase_ is reset to Idle, which would lose whether the busy state was still
    // shown.
    const bool busyShown = phase_ == TPhase::Busy;
    current_.clear();
    phase_ = TPhase::Idle;
    if (onEnded) {
      onEnded(failure, busyShown);
    }
  });
  current_ = started;
  kind_ = kind;
  phase_ = TPhase::Starting;
  started->start();
  return true;
}

void TJobRunner::Terminate() const {
  if (!current_.isNull()) {
    current_->requestInterruption();
  }
}

void TJobRunner::BusyShown() {
  if (phase_ == TPhase::Starting) {
    phase_ = TPhase::Busy;
  }
}

void TJobRunner::BusyLeft() {
  if (phase_ == TPhase::Starting || phase_ == TPhase::Busy) {
    phase_ = TPhase::Ending;
  }
}

void TJobRunner::Track(TJobThread* thread) {
  // Drops pointers to threads that already freed themselves, so the list does not grow with each
  // Track().
  std::erase_if(tracked_, [](const QPointer<TJobThread>& t) { return t.isNull(); });
  tracked_.emplace_back(thread);
}

}  // namespace tarnwell::ui
