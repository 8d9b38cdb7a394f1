#include "ui/job_runner.h"

#include <utility>

namespace tarnwell::ui {

TJobRunner::~TJobRunner() { StopAll(); }

void TJobRunner::StopAll() {
  shuttingDown_ = true;
  std::vector<QPointer<TJobThread>> threads = std::move(tracked_);
  threads.push_back(current_);
  for (const QPointer<TJobThread>& thread : threads) {
    if (!thread.isNull()) {
      thread->StopAndWait();
      delete thread.data();  // its queued end notice goes with it
    }
  }
}

bool TJobRunner::Start(std::unique_ptr<TJobThread> job, std::function<void(const QString&)> onEnded) {
  if (Running() || shuttingDown_) {
    return false;  // `job` is deleted here, never started
  }
  TJobThread* started = job.release();  // frees itself from now on
  QObject::connect(started, &TJobThread::Ended, [this, onEnded = std::move(onEnded)](const QString& failure) {
    current_.clear();
    if (onEnded) {
      onEnded(failure);
    }
  });
  current_ = started;
  started->Start();
  return true;
}

void TJobRunner::Terminate() const {
  if (!current_.isNull()) {
    current_->Terminate();
  }
}

void TJobRunner::Track(TJobThread* thread) {
  std::erase_if(tracked_, [](const QPointer<TJobThread>& t) { return t.isNull(); });
  tracked_.emplace_back(thread);
}

}  // namespace tarnwell::ui
