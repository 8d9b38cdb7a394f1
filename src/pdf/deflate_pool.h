// Deflating stream data: the engine's one deflate call, and a small pool of
// background workers that runs it while the document is still being filled.
//
// DeflateBytes() is the only place that knows zlib's settings; the save and the
// pool both go through it, so data deflated ahead of the save gives the very bytes
// the save would have given.
//
// TDeflatePool is owned by one document and fed by the thread that fills it. A
// submitted piece of work takes the raw data with it: the pool owns the data until
// it is deflated and frees it then, so the submitter keeps nothing but the pending
// result. The queue is bounded: when MaxQueued() items are waiting already,
// Submit() runs the oldest waiting item on the calling thread before queueing the
// new one, so a fast producer cannot pile up raw data and the calling thread's
// core is not left idle meanwhile. A failure while deflating (std::bad_alloc, a
// zlib error) is kept in the result and raised by TDeflateResult::get(), that is
// where the owner reads the result, not on the worker.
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

#include "pdf/streams.h"

namespace tarnwell::pdf {

// Deflates `size` bytes with the engine's settings (zlib level 7, 15-bit window
// with header and Adler-32 trailer, memory level 8, default strategy, all input in
// one call with Z_FINISH). Throws std::bad_alloc when zlib runs out of memory and
// EStreamError for any other zlib failure. The buffer may be larger than
// `compressedSize`.
std::unique_ptr<std::uint8_t[]> DeflateBytes(const std::uint8_t* data, std::uint64_t size,
                                             std::uint64_t& compressedSize);

// Deflated bytes: the first Size bytes of Bytes.
struct TDeflated {
  std::unique_ptr<std::uint8_t[]> Bytes;
  std::uint64_t Size = 0;
};

// DeflateBytes() with a buffer cut to the compressed size when that saves memory
// worth a copy: results that wait for the save should not hold the raw size.
TDeflated DeflateCompact(const std::uint8_t* data, std::uint64_t size);

// The pending result of submitted work. get() waits until it is ready and raises
// what the deflate raised; work dropped by a destroyed pool raises
// std::future_error (broken promise).
using TDeflateResult = std::shared_future<TDeflated>;

class TDeflatePool {
 public:
  using TDeflateFunction = std::function<TDeflated(const std::uint8_t* data, std::uint64_t size)>;

  // One worker fewer than the machine's hardware threads (the filling thread has
  // the last one), at least one.
  static unsigned DefaultWorkerCount();

  // `deflate` is what the workers run; anything but DeflateCompact is for tests.
  // No thread starts before the first Submit().
  explicit TDeflatePool(unsigned workers = DefaultWorkerCount(), TDeflateFunction deflate = DeflateCompact);
  // Stops the workers after the item each is running and joins them. Items still
  // waiting are dropped with their data (their results report a broken promise).
  ~TDeflatePool();
  TDeflatePool(const TDeflatePool&) = delete;
  TDeflatePool& operator=(const TDeflatePool&) = delete;

  // Queues the first `size` bytes of `*data` for deflating. Ownership of the data
  // passes to the pool only once the item is queued: if Submit() throws (no memory
  // for the queue), `data` is left as it was. Runs waiting items on the calling
  // thread while MaxQueued() are waiting; runs the new item itself when no worker
  // thread could be started.
  TDeflateResult Submit(std::unique_ptr<THeapMemoryStream>& data, std::uint64_t size);

  // Runs every waiting item on the calling thread, so that a waiting owner helps
  // instead of idling. Items the workers are running are not waited for.
  void RunQueued();

  unsigned WorkerCount() const { return workers_; }
  std::size_t MaxQueued() const { return 2 * static_cast<std::size_t>(workers_); }

 private:
  struct Item {
    std::unique_ptr<THeapMemoryStream> Data;
    std::uint64_t Size = 0;
    std::promise<TDeflated> Promise;
  };

  void StartWorkers();
  void WorkerLoop();
  // Deflates the item's data, frees it and fulfils the promise; never throws.
  void Run(Item& item) noexcept;
  // Takes the oldest waiting item, or nothing. Called with mutex_ held.
  std::unique_ptr<Item> PopLocked();

  const unsigned workers_;
  const TDeflateFunction deflate_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::unique_ptr<Item>> queue_;  // guarded by mutex_
  bool stopping_ = false;                    // guarded by mutex_
  bool started_ = false;                     // touched by the owner's thread only
  std::vector<std::thread> threads_;         // touched by the owner's thread only
};

}  // namespace tarnwell::pdf
