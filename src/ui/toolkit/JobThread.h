// The background job thread of the window program.
//
// A job is a TJobThread subclass that overrides Execute(). It is created
// suspended (constructing it starts nothing), started by Start(), and frees
// itself once Execute() has returned: nothing has to wait for it or delete it.
// Create jobs with new; never give them a parent and never delete a started job.
// A job that is never started never frees itself: its creator deletes it.
//
// Execute() runs on the job's own thread and must touch widgets only through
// Synchronize(), which hands a routine to the UI thread and blocks until the UI
// thread has run it; an exception thrown by the routine is carried back and
// rethrown in the job.
//
// Stopping: Terminate() (UI thread) raises a flag that Execute() polls through
// Terminated() at points of its own choosing; nothing is interrupted.
//
// Shutdown: StopAndWait() (UI thread) raises the flag and waits for Execute()
// to return. While it waits it keeps serving the job's Synchronize() calls, so a
// job that is blocked on the UI thread at that moment finishes instead of
// deadlocking. Once StopAndWait() has returned the object is still deleted by
// the event loop like any finished job; hold it through a QPointer to know.
#pragma once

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

  // UI thread only: requests a stop and waits until Execute() has returned,
  // running any routine the job hands over meanwhile. Safe on a job that has
  // already ended. Deletion stays with the event loop (deleteLater).
  void StopAndWait();

 protected:
  // The job's body, run on the job's thread. An exception escaping it ends the
  // job quietly (jobs report their own failures before they return).
  virtual void Execute() = 0;

  // Job thread only: runs routine on the UI thread and returns once it has run.
  // Rethrows what the routine threw.
  void Synchronize(const std::function<void()>& routine);

 private:
  struct TPendingCall;

  void run() final;
  // UI thread: runs the routine that the job is waiting on, if there is one.
  void ServePending();

  std::atomic<bool> StopRequested{false};

  std::mutex CallMutex;
  std::condition_variable CallChanged;
  TPendingCall* Pending = nullptr;  // guarded by CallMutex; owned by the waiting job
  bool BodyEnded = false;           // guarded by CallMutex
};

}  // namespace tarnwell::ui
