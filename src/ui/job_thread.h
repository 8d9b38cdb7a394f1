// The window program's background jobs: each is a QThread whose Work() runs on
// the thread, and which frees itself once the thread has ended.
//
// A job is created on the UI thread without a parent and started with start()
// (creating it starts nothing); once started, nothing has to wait for it or
// delete it. A job that is never started never frees itself: its creator deletes
// it. A stop is asked for with QThread::requestInterruption(), which Work()
// polls (isInterruptionRequested()) at points of its own choosing.
//
// Work() touches widgets only from the UI thread: through queued calls and
// signals, or, when it must wait for the answer (a question, an error box),
// through RunOnUiThread(), which blocks the job until the UI thread has run the
// routine and carries an exception the routine threw back into the job.
//
// Ending: once the thread has finished, Finished() runs on the UI thread (a job
// hands over there what it left for the UI thread), then Ended() is emitted,
// carrying the message of an exception that escaped Work() (empty when none did),
// and the job is deleted by the event loop right after.
//
// Shutdown: StopAndWait() (UI thread) asks for the stop and waits for the thread
// to finish, running meanwhile the calls the job has queued for the UI thread
// (on this object), so a job that is waiting on the UI thread at that moment
// finishes instead of deadlocking. After StopAndWait() the caller may delete the job at once (then
// Ended() is never emitted) or leave it to the event loop; hold it through a
// QPointer to know.
#pragma once

#include <QString>
#include <QThread>

#include <exception>
#include <functional>

namespace tarnwell::ui {

class TJobThread : public QThread {
  Q_OBJECT

 public:
  // Must be constructed on the UI thread (the thread that runs its routines and
  // deletes it).
  TJobThread();
  ~TJobThread() override;

  TJobThread(const TJobThread&) = delete;
  TJobThread& operator=(const TJobThread&) = delete;

  // UI thread only: asks for the stop and waits until the thread has finished,
  // running meanwhile any call the job queues on this object. Safe on a job that has
  // already ended and on one that was never started.
  void StopAndWait();

  // The text an error box shows for an exception: its own message, or a
  // readable one for running out of memory and for exceptions of no known kind
  // or without a message. Never empty.
  [[nodiscard]] static QString FailureText(const std::exception_ptr& failure);

 signals:
  // UI thread, once the thread has finished; `failure` is FailureText() of an
  // exception that escaped Work(), empty when it returned normally.
  void Ended(const QString& failure);

 protected:
  // The job's body, run on the job's thread. An exception escaping it ends the
  // job; its message reaches Ended().
  virtual void Work() = 0;

  // UI thread, once the thread has finished, just before Ended(). Not called for
  // a job deleted after StopAndWait(). Does nothing by default.
  virtual void Finished() {}

  // Job thread only: runs `routine` on the UI thread and returns once it has run.
  // Rethrows what the routine threw.
  void RunOnUiThread(const std::function<void()>& routine);

 private:
  void run() final;

  // Written by the job's thread before it finishes, read on the UI thread after.
  QString failure_;
};

}  // namespace tarnwell::ui
