// The background job thread of the window program.
//
// A job is a TJobThread subclass that overrides Execute(). It is created
// suspended (constructing it starts nothing), started by Start(), and frees
// itself once its thread has ended: nothing has to wait for it or delete it.
// Create jobs with new and never give them a parent. A job that is never
// started never frees itself: its creator deletes it.
//
// Execute() runs on the job's own thread and must touch widgets only through
// Synchronize(), which hands a routine to the UI thread and blocks until the UI
// thread has run it; an exception thrown by the routine is carried back and
// rethrown in the job.
//
// Ending: once the thread has really finished, Finished() runs on the UI thread
// (a job hands over there what it left for the UI thread), then Ended() is
// emitted, carrying the message of an exception that escaped Execute() (empty
// when none did), and the job is deleted by the event loop right after.
//
// Stopping: Terminate() (UI thread) raises a flag that Execute() polls through
// Terminated() at points of its own choosing; nothing is interrupted.
//
// Shutdown: StopAndWait() (UI thread) raises the flag and waits for the thread
// to finish. While it waits it keeps serving the job's Synchronize() calls, so a
// job that is blocked on the UI thread at that moment finishes instead of
// deadlocking. After StopAndWait() the caller may delete the job at once (then
// Ended() is never emitted) or leave it to the event loop; hold it through a
// QPointer to know.
#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

namespace tarnwell::ui {

class TJobThread : public QThread {
  Q_OBJECT

 public:
  // Must be constructed on the UI thread (the thread that will serve its
  // Synchronize calls and delete it).
  TJobThread();
  ~TJobThread() override;

  TJobThread(const TJobThread&) = delete;
  TJobThread& operator=(const TJobThread&) = delete;

  // Starts the job's thread. Call once.
  void Start();

  // Asks the job to stop; the job decides when it has seen the request.
  void Terminate();
  [[nodiscard]] bool Terminated() const;

  // UI thread only: requests a stop and waits until the thread has finished,
  // running any routine the job hands over meanwhile. Safe on a job that has
  // already ended and on one that was never started.
  void StopAndWait();

  // The text an error box shows for an exception: its own message, or a
  // readable one for running out of memory and for exceptions of no known kind
  // or without a message. Never empty.
  [[nodiscard]] static QString FailureText(const std::exception_ptr& failure);

 signals:
  // UI thread, once the thread has finished; `failure` is FailureText() of an
  // exception that escaped Execute(), empty when the body returned normally.
  void Ended(const QString& failure);

 protected:
  // The job's body, run on the job's thread. An exception escaping it ends the
  // job; its message reaches Ended().
  virtual void Execute() = 0;

  // UI thread, once the thread has finished, just before Ended(). Not called for
  // a job deleted after StopAndWait(). Does nothing by default.
  virtual void Finished() {}

  // Job thread only: runs routine on the UI thread and returns once it has run.
  // Rethrows what the routine threw.
  void Synchronize(const std::function<void()>& routine);

 private:
  struct TPendingCall;

  void run() final;
  // UI thread: runs the routine that the job is waiting on, if there is one.
  void ServePending();

  std::atomic<bool> stopRequested_{false};
  // Written by the job's thread before it finishes, read on the UI thread after.
  QString failure_;

  std::mutex callMutex_;
  std::condition_variable callChanged_;
  TPendingCall* pending_ = nullptr;  // guarded by callMutex_; owned by the waiting job
  bool bodyEnded_ = false;           // guarded by callMutex_
};

}  // namespace tarnwell::ui
