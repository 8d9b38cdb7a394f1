// The job thread: blocking calls onto the UI thread, the stop flag, freeing
// itself, and stopping a job that is blocked on the UI thread.
#include "ui/job_thread.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include "ui_wait.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using tarnwell::ui::TJobThread;

// A job whose body is a function given by the test; what it sees is written to
// variables the test owns and outlives the job.
class TLambdaJob final : public TJobThread {
 public:
  explicit TLambdaJob(std::function<void(TLambdaJob&)> body) : Body(std::move(body)) {}
  using TJobThread::RunOnUiThread;
  // Runs as the job's Finished().
  std::function<void()> OnFinished;

 protected:
  void Work() override { Body(*this); }
  void Finished() override {
    if (OnFinished) {
      OnFinished();
    }
  }

 private:
  std::function<void(TLambdaJob&)> Body;
};

// Waits (bounded, serving the event loop) until the job has deleted itself.
bool WaitUntilFreed(QPointer<TJobThread>& job) {
  return tarnwell::test_support::WaitForUi([&] { return job.isNull(); });
}

TEST(JobThread, StartsOnlyWhenStartedAndFreesItselfWhenTheBodyEnds) {
  std::atomic<bool> ran{false};
  QPointer<TJobThread> job = new TLambdaJob([&](TLambdaJob&) { ran = true; });
  QCoreApplication::processEvents();
  EXPECT_FALSE(job->isRunning());
  EXPECT_FALSE(ran.load());

  job->start();
  ASSERT_TRUE(WaitUntilFreed(job));
  EXPECT_TRUE(ran.load());
}

TEST(JobThread, SynchronizeRunsOnTheUiThreadAndReturnsAfterIt) {
  Qt::HANDLE uiThread = QThread::currentThreadId();
  Qt::HANDLE ranOn = nullptr;
  int seenAfterReturn = 0;
  QPointer<TJobThread> job = new TLambdaJob([&](TLambdaJob& self) {
    int value = 0;
    self.RunOnUiThread([&] {
      ranOn = QThread::currentThreadId();
      value = 42;
    });
    seenAfterReturn = value;  // the routine has run by the time Synchronize returns
  });
  job->start();
  ASSERT_TRUE(WaitUntilFreed(job));
  EXPECT_EQ(ranOn, uiThread);
  EXPECT_EQ(seenAfterReturn, 42);
}

TEST(JobThread, ExceptionInTheRoutineIsRethrownInTheJob) {
  std::string caught;
  QPointer<TJobThread> job = new TLambdaJob([&](TLambdaJob& self) {
    try {
      self.RunOnUiThread([] { throw std::runtime_error("ShowPreview: cannot open"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
  });
  job->start();
  ASSERT_TRUE(WaitUntilFreed(job));
  EXPECT_EQ(caught, "ShowPreview: cannot open");
}

TEST(JobThread, StopRequestIsSeenByTheBody) {
  std::atomic<int> rowsDone{0};
  std::atomic<bool> sawStop{false};
  QPointer<TJobThread> job = new TLambdaJob([&](TLambdaJob& self) {
    // Works through "rows" until asked to stop.
    while (!self.isInterruptionRequested()) {
      ++rowsDone;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sawStop = true;
  });
  EXPECT_FALSE(job->isInterruptionRequested());
  job->start();
  ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return rowsDone.load() > 0; }));
  job->requestInterruption();
  EXPECT_TRUE(job->isInterruptionRequested());
  ASSERT_TRUE(WaitUntilFreed(job));
  EXPECT_TRUE(sawStop.load());
}

// Whatever ends the body reaches the owner, on the UI thread, once the thread has
// finished and the job's own Finished() has run; the job is still there for the
// listener and frees itself afterwards.
struct TEndCase {
  const char* Name;
  std::function<void()> Body;
  const char* Failure;
};

void PrintTo(const TEndCase& c, std::ostream* os) { *os << c.Name; }

class JobThreadEnd : public ::testing::TestWithParam<TEndCase> {};

TEST_P(JobThreadEnd, ReportsTheFailureOnTheUiThreadAfterTheThreadFinished) {
  const TEndCase& c = GetParam();
  auto* lambdaJob = new TLambdaJob([&c](TLambdaJob&) { c.Body(); });
  QPointer<TJobThread> job = lambdaJob;
  QString failure = QStringLiteral("not reported");
  bool finishedWhenReported = false;
  bool onUiThread = false;
  std::string order;
  lambdaJob->OnFinished = [&] {
    order += "Finished ";
    onUiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
  };
  QObject::connect(job, &TJobThread::Ended, [&](const QString& text) {
    order += "Ended";
    failure = text;
    finishedWhenReported = job && job->isFinished();
    onUiThread = onUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
  });
  job->start();
  ASSERT_TRUE(WaitUntilFreed(job));
  EXPECT_EQ(failure, QString::fromUtf8(c.Failure));
  EXPECT_TRUE(finishedWhenReported);
  EXPECT_TRUE(onUiThread);
  EXPECT_EQ(order, "Finished Ended");
}

INSTANTIATE_TEST_SUITE_P(
    JobThread, JobThreadEnd,
    ::testing::Values(TEndCase{"Normal", [] {}, ""},
                      TEndCase{"Error", [] { throw std::runtime_error("Grüße: cannot read"); }, "Grüße: cannot read"},
                      TEndCase{"OutOfMemory", [] { throw std::bad_alloc(); }, "Out of memory"},
                      TEndCase{"UnknownKind", [] { throw 42; }, "Unknown error"},
                      TEndCase{"NoMessage", [] { throw std::runtime_error(""); }, "Unknown error"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The UI thread waits for a job that is blocked handing it a routine: the wait
// must serve the routine instead of deadlocking.
TEST(JobThreadShutdown, StopAndWaitServesAJobBlockedInSynchronize) {
  std::atomic<bool> aboutToSynchronize{false};
  std::atomic<int> routinesRun{0};
  std::atomic<bool> sawStop{false};
  QPointer<TJobThread> job = new TLambdaJob([&](TLambdaJob& self) {
    while (!self.isInterruptionRequested()) {
      aboutToSynchronize = true;
      self.RunOnUiThread([&] { ++routinesRun; });
    }
    sawStop = true;
  });
  job->start();
  // Do not run the event loop: the job's first routine stays pending.
  while (!aboutToSynchronize.load()) {
    std::this_thread::yield();
  }
  job->StopAndWait();
  EXPECT_TRUE(sawStop.load());
  EXPECT_GE(routinesRun.load(), 1);
  EXPECT_TRUE(WaitUntilFreed(job));
}

TEST(JobThreadShutdown, StopAndWaitOnAnEndedJobReturns) {
  std::atomic<bool> ended{false};
  auto* raw = new TLambdaJob([&](TLambdaJob&) { ended = true; });
  QPointer<TJobThread> job = raw;
  raw->start();
  while (!ended.load()) {
    std::this_thread::yield();
  }
  raw->StopAndWait();  // still alive: deletion needs the event loop
  EXPECT_TRUE(WaitUntilFreed(job));
}

TEST(JobThreadShutdown, AfterStopAndWaitTheOwnerMayDeleteTheJobAtOnce) {
  int ended = 0;
  auto* job = new TLambdaJob([](TLambdaJob& self) {
    while (!self.isInterruptionRequested()) {
      self.RunOnUiThread([] {});
    }
  });
  QObject::connect(job, &TJobThread::Ended, [&ended] { ++ended; });
  int finished = 0;
  job->OnFinished = [&finished] { ++finished; };
  job->start();
  job->StopAndWait();
  delete job;
  QCoreApplication::processEvents();  // the queued end notice must not reach a deleted job
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(finished, 0);
}

}  // namespace
