// TDeflatePool: background workers that deflate stream data while the document is
// still being filled.
//
// The pool is owned by one document and fed by the thread that fills it. A piece of
// work takes its raw data with it (TRawData: a memory block, or an image's bitmap
// whose samples are made as they are deflated): the pool owns it until it is
// deflated and frees it then, so the submitter keeps nothing but the pending
// result.
//
// What the pool holds is bounded twice: by a count of waiting items (twice the
// workers) and by the bytes all its items hold, waiting or being deflated (a fixed
// budget, whatever the number of cores). While a new item would pass either bound,
// Submit() runs the oldest waiting item on the calling thread, or, with none
// waiting, waits for a worker to finish one; so a fast producer cannot pile up raw
// data and the calling thread's core is not left idle meanwhile. An item larger
// than the whole budget goes through once the pool holds nothing else.
//
// The budget counts what the pool holds, not what its feeder holds meanwhile. A
// feeder that makes large data (a frame's bitmap) calls WaitForRoom() with the size
// before it makes it: the new data then never adds to a pool that is full already,
// so the feeder's data and the pool's together stay within the budget, or within
// the one item that is larger than it.
//
// A failure while deflating (std::bad_alloc, a zlib error) is kept in the result
// and raised by TDeflateResult::get(), that is where the owner reads the result,
// not on the worker.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "pdf/deflate.h"
#include "pdf/streams.h"

namespace tarnwell::pdf {

// The pending result of submitted work, for one holder. get(), called once, waits
// until it is ready, hands the deflated bytes over and raises what the deflate
// raised; work dropped by a destroyed pool raises std::future_error (broken
// promise).
using TDeflateResult = std::future<TDeflated>;

class TDeflatePool {
 public:
  using TDeflateFunction = std::function<TDeflated(const TRawData& data)>;

  // The bytes the pool's items may hold at once.
  static constexpr std::uint64_t kDefaultBudget = std::uint64_t{256} << 20;

  // One worker fewer than the machine's hardware threads (the filling thread has
  // the last one), at least one.
  static unsigned DefaultWorkerCount();

  // `deflate` is what the workers run; anything but Deflate is for tests.
  // No thread starts before the first Submit().
  explicit TDeflatePool(unsigned workers = DefaultWorkerCount(), TDeflateFunction deflate = Deflate,
                        std::uint64_t budget = kDefaultBudget);
  // Stops the workers after the item each is running and joins them. Items still
  // waiting are dropped with their data (their results report a broken promise).
  ~TDeflatePool();
  TDeflatePool(const TDeflatePool&) = delete;
  TDeflatePool& operator=(const TDeflatePool&) = delete;

  // Queues `data` for deflating. Ownership passes to the pool only once the item is
  // queued: if Submit() throws (no memory for the queue), `data` is left as it was.
  // Runs or waits for earlier items while the new one would pass the pool's
  // bounds (see above); runs the new item itself when no worker thread could be
  // started.
  TDeflateResult Submit(std::unique_ptr<TRawData>& data);

  // Returns once an item holding `bytes` could be submitted without passing the
  // budget: when what the pool holds leaves room for it, or when the pool holds
  // nothing (for an item larger than the whole budget). Meanwhile it runs waiting
  // items on the calling thread, oldest first, or waits for a worker to finish one.
  // An item's result becomes ready as its bytes leave the count, so once the pool
  // holds nothing every result submitted so far is ready.
  // Only the thread that submits calls it, so the room lasts until its Submit().
  void WaitForRoom(std::uint64_t bytes);

  // Runs every waiting item on the calling thread, so that a waiting owner helps
  // instead of idling. Items the workers are running are not waited for.
  void RunQueued();

  std::size_t MaxQueued() const { return 2 * static_cast<std::size_t>(workers_); }
  // The bytes the items hold now, waiting or being deflated.
  std::uint64_t HeldBytes() const;

 private:
  struct Item {
    std::unique_ptr<TRawData> Data;
    std::uint64_t Held = 0;
    std::promise<TDeflated> Promise;
  };

  void StartWorkers();
  void WorkerLoop();
  // Deflates the item's data, frees it, returns its bytes to the budget and
  // fulfils the promise; never throws.
  void Run(Item& item) noexcept;
  // Takes the oldest waiting item, or nothing. Called with mutex_ held.
  std::unique_ptr<Item> PopLocked();
  // Runs waiting items on the calling thread, or waits for a worker to return bytes,
  // until `full` says false. Called with `lock` held on mutex_.
  template <typename Full>
  void MakeRoomLocked(std::unique_lock<std::mutex>& lock, Full full);
  // Whether `bytes` more would pass the budget. Called with mutex_ held.
  bool OverBudgetLocked(std::uint64_t bytes) const { return held_ > 0 && held_ + bytes > budget_; }

  const unsigned workers_;
  const TDeflateFunction deflate_;
  const std::uint64_t budget_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;      // work arrived, or the pool stops
  std::condition_variable released_;  // an item's bytes went back to the budget
  std::deque<std::unique_ptr<Item>> queue_;  // guarded by mutex_
  std::uint64_t held_ = 0;                   // guarded by mutex_
  bool stopping_ = false;                    // guarded by mutex_
  bool started_ = false;                     // touched by the owner's thread only
  std::vector<std::thread> threads_;         // touched by the owner's thread only
};

}  // namespace tarnwell::pdf
