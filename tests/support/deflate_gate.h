// A deflate for a test's TDeflatePool that holds every worker thread until the test
// releases it, while the filling thread (which runs waiting items itself when the
// pool is full) passes straight through. Header-only: for tests that link the
// engine (tarnwell_pdf).
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "pdf/deflate.h"
#include "pdf/deflate_pool.h"

namespace tarnwell::test_support {

class TGatedDeflate {
 public:
  explicit TGatedDeflate(std::thread::id filler) : filler_(filler) {}
  pdf::TDeflatePool::TDeflateFunction Function() {
    return [this](const pdf::TRawData& data) {
      if (std::this_thread::get_id() == filler_) return pdf::Deflate(data);
      {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
      }
      pdf::TDeflated deflated = pdf::Deflate(data);
      const std::lock_guard lock(mutex_);
      workerFinished_ = true;
      return deflated;
    };
  }
  // Returns once a worker holds an item at the gate.
  void WaitUntilEntered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return entered_; });
  }
  void Release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  // Whether a worker has finished a deflate.
  bool WorkerFinished() {
    const std::lock_guard lock(mutex_);
    return workerFinished_;
  }

 private:
  const std::thread::id filler_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool released_ = false;
  bool workerFinished_ = false;
};

}  // namespace tarnwell::test_support
