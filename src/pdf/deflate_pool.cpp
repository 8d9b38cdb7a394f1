#include "pdf/deflate_pool.h"

#include <zlib.h>

#include <cstring>
#include <limits>
#include <new>
#include <system_error>
#include <utility>

#include "pdf/errors.h"

namespace tarnwell::pdf {

namespace {

constexpr int kDeflateLevel = 7;
constexpr int kWindowBits = 15;
constexpr int kMemLevel = 8;

// A result is copied into a buffer of its own size when that frees at least this
// much: cheap next to the deflate, and it keeps waiting results small.
constexpr std::uint64_t kCompactSlack = 4096;

// Owns one initialised deflate state.
class DeflateState {
 public:
  DeflateState() {
    const int status = deflateInit2(&stream_, kDeflateLevel, Z_DEFLATED, kWindowBits, kMemLevel,
                                    Z_DEFAULT_STRATEGY);
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    if (status != Z_OK) throw EStreamError("deflateInit2");
  }
  ~DeflateState() { deflateEnd(&stream_); }
  DeflateState(const DeflateState&) = delete;
  DeflateState& operator=(const DeflateState&) = delete;
  z_stream* get() { return &stream_; }

 private:
  z_stream stream_{};
};

}  // namespace

std::unique_ptr<std::uint8_t[]> DeflateBytes(const std::uint8_t* data, std::uint64_t size,
                                             std::uint64_t& compressedSize) {
  DeflateState state;
  z_stream* const z = state.get();
  const std::uint64_t bound = deflateBound(z, static_cast<uLong>(size));
  auto out = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
  constexpr std::uint64_t kChunk = std::numeric_limits<uInt>::max();
  z->next_in = const_cast<Bytef*>(data);
  z->next_out = out.get();
  std::uint64_t in_left = size;
  std::uint64_t out_left = bound;
  // One deflate call with Z_FINISH for any size zlib's counters can hold; only data
  // of 4 GiB or more is fed in pieces.
  int status = Z_OK;
  do {
    const auto in_now = static_cast<uInt>(in_left < kChunk ? in_left : kChunk);
    const auto out_now = static_cast<uInt>(out_left < kChunk ? out_left : kChunk);
    z->avail_in = in_now;
    z->avail_out = out_now;
    const int flush = in_left == in_now ? Z_FINISH : Z_NO_FLUSH;
    status = deflate(z, flush);
    in_left -= in_now - z->avail_in;
    out_left -= out_now - z->avail_out;
    if (status == Z_STREAM_ERROR || (status == Z_BUF_ERROR && out_left == 0)) {
      throw EStreamError("deflate");
    }
  } while (status != Z_STREAM_END);
  compressedSize = bound - out_left;
  return out;
}

TDeflated DeflateCompact(const std::uint8_t* data, std::uint64_t size) {
  TDeflated result;
  result.Bytes = DeflateBytes(data, size, result.Size);
  // The buffer DeflateBytes made has room for deflateBound(size), a little more
  // than the raw size.
  if (result.Size + kCompactSlack < size) {
    auto fitted = std::make_unique_for_overwrite<std::uint8_t[]>(result.Size);
    std::memcpy(fitted.get(), result.Bytes.get(), result.Size);
    result.Bytes = std::move(fitted);
  }
  return result;
}

unsigned TDeflatePool::DefaultWorkerCount() {
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 1 ? hardware - 1 : 1;
}

TDeflatePool::TDeflatePool(unsigned workers, TDeflateFunction deflate)
    : workers_(workers > 0 ? workers : 1), deflate_(std::move(deflate)) {}

TDeflatePool::~TDeflatePool() {
  std::deque<std::unique_ptr<Item>> dropped;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(queue_);
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void TDeflatePool::StartWorkers() {
  started_ = true;
  threads_.reserve(workers_);
  for (unsigned i = 0; i < workers_; ++i) {
    try {
      threads_.emplace_back([this] { WorkerLoop(); });
    } catch (const std::system_error&) {
      // Fewer workers than asked for; with none, Submit() runs the work itself.
      break;
    }
  }
}

TDeflateResult TDeflatePool::Submit(std::unique_ptr<THeapMemoryStream>& data, std::uint64_t size) {
  if (!started_) StartWorkers();
  // Everything that can fail comes before the data changes hands.
  auto item = std::make_unique<Item>();
  TDeflateResult result = item->Promise.get_future().share();
  item->Size = size;
  if (threads_.empty()) {
    item->Data = std::move(data);
    Run(*item);
    return result;
  }
  std::unique_lock lock(mutex_);
  while (queue_.size() >= MaxQueued()) {
    const std::unique_ptr<Item> oldest = PopLocked();
    lock.unlock();
    Run(*oldest);
    lock.lock();
  }
  queue_.push_back(nullptr);
  item->Data = std::move(data);
  queue_.back() = std::move(item);
  lock.unlock();
  wake_.notify_one();
  return result;
}

void TDeflatePool::RunQueued() {
  std::unique_lock lock(mutex_);
  while (std::unique_ptr<Item> item = PopLocked()) {
    lock.unlock();
    Run(*item);
    lock.lock();
  }
}

std::unique_ptr<TDeflatePool::Item> TDeflatePool::PopLocked() {
  if (queue_.empty()) return nullptr;
  std::unique_ptr<Item> item = std::move(queue_.front());
  queue_.pop_front();
  return item;
}

void TDeflatePool::WorkerLoop() {
  for (;;) {
    std::unique_ptr<Item> item;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      item = PopLocked();
    }
    Run(*item);
  }
}

void TDeflatePool::Run(Item& item) noexcept {
  try {
    const std::unique_ptr<THeapMemoryStream> data = std::move(item.Data);
    TDeflated deflated = deflate_(data->Memory(), item.Size);
    item.Promise.set_value(std::move(deflated));
  } catch (...) {
    item.Promise.set_exception(std::current_exception());
  }
}

}  // namespace tarnwell::pdf
