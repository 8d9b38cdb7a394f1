// The window's background threads: at most one job at a time (a conversion or
// a loading of files) and any other threads the window only has to wait for
// when it goes.
//
// The runner is also the one record of the window being busy: which kind of job
// runs and how far it has come. A job is started (the window counts as busy from
// here), shows its busy state, leaves it (its last steps, such as opening the
// written file, still run), and has ended once its thread has really finished;
// no second job starts before that. All members run on the UI thread.
#pragma once

#include "ui/busy_kind.h"
#include "ui/job_thread.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace tarnwell::ui {

class TJobRunner {
 public:
  // How far the running job has come.
  enum class TPhase {
    Idle,      // no job
    Starting,  // started; its busy state is not shown yet
    Busy,      // its busy state is shown
    Ending,    // it has left its busy state; its thread has not finished yet
  };

  TJobRunner() = default;
  // StopAll().
  ~TJobRunner();

  TJobRunner(const TJobRunner&) = delete;
  TJobRunner& operator=(const TJobRunner&) = delete;

  // What the owner hears once a job's thread has finished (the runner is Idle
  // by then): the message of an error that escaped the job (empty when none), and
  // whether the job's busy state was still shown (a job that failed may not have
  // got as far as leaving it).
  using TEnded = std::function<void(const QString& failure, bool busyShown)>;
  // Starts `job` (never started before) as the one job, of kind `kind`, unless a
  // job is still running: then `job` is deleted and false returned. `onEnded` runs
  // once the job's thread has finished.
  bool Start(std::unique_ptr<TJobThread> job, TBusyKind kind, TEnded onEnded);
  // Asks the running job, if any, to stop.
  void Terminate() const;

  // The kind of the running job; meaningless while Idle.
  [[nodiscard]] TBusyKind Kind() const { return kind_; }
  // From Start() until the thread has finished.
  [[nodiscard]] bool Running() const { return phase_ != TPhase::Idle; }
  // From Start() until the job leaves its busy state (the flags a job of that
  // kind is known by).
  [[nodiscard]] bool IsConverting() const { return Before(TPhase::Ending) && kind_ == TBusyKind::Conversion; }
  [[nodiscard]] bool IsReading() const { return Before(TPhase::Ending) && kind_ == TBusyKind::Reading; }
  // The job shows its busy state, and leaves it.
  void BusyShown();
  void BusyLeft();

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
  [[nodiscard]] bool Before(TPhase phase) const { return phase_ != TPhase::Idle && phase_ < phase; }

  QPointer<TJobThread> current_;
  TPhase phase_ = TPhase::Idle;
  TBusyKind kind_ = TBusyKind::Conversion;
  std::vector<QPointer<TJobThread>> tracked_;
  bool shuttingDown_ = false;
};

}  // namespace tarnwell::ui
