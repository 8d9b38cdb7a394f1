// The window's background threads: at most one job at a time (a conversion or
// a loading of files) and any other threads the window only has to wait for
// when it goes.
//
// A job counts as running from Start() until its thread has really finished,
// not merely until it has left its busy state, so no second job can start in
// between. All members run on the UI thread.
#pragma once

#include "ui/toolkit/job_thread.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace tarnwell::ui {

class TJobRunner {
 public:
  TJobRunner() = default;
  // StopAll().
  ~TJobRunner();

  TJobRunner(const TJobRunner&) = delete;
  TJobRunner& operator=(const TJobRunner&) = delete;

  // Starts `job` (never started before) as the one job, unless a job is still
  // running: then `job` is deleted and false returned. `onEnded` runs on the UI
  // thread once the job's thread has finished, with the message of an error
  // that escaped the job (empty when none); Running() is already false then.
  bool Start(std::unique_ptr<TJobThread> job, std::function<void(const QString& failure)> onEnded);
  [[nodiscard]] bool Running() const { return !current_.isNull(); }
  // Asks the running job, if any, to stop.
  void Terminate() const;

  // A started thread to stop and wait for when the runner goes (it still frees
  // itself when it ends before).
  void Track(TJobThread* thread);

  // Stops the job and every tracked thread still running and waits for them,
  // serving their calls onto the UI thread meanwhile, then deletes them; their
  // end handlers do not run. ShuttingDown() is true from here on, so what the
  // job still hands over can tell, and no job starts any more. Its owner calls
  // it before it takes away what the threads use.
  void StopAll();
  [[nodiscard]] bool ShuttingDown() const { return shuttingDown_; }

 private:
  QPointer<TJobThread> current_;
  std::vector<QPointer<TJobThread>> tracked_;
  bool shuttingDown_ = false;
};

}  // namespace tarnwell::ui
