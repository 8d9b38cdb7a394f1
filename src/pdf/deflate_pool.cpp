#include "pdf/deflate_pool.h"

#include <exception>
#include <optional>
#include <system_error>
#include <utility>

namespace tarnwell::pdf {

unsigned TDeflatePool::DefaultWorkerCount() {
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 1 ? hardware - 1 : 1;
}

TDeflatePool::TDeflatePool(unsigned workers, TDeflateFunction deflate, std::uint64_t budget)
    : workers_(workers > 0 ? workers : 1), deflate_(std::move(deflate)), budget_(budget) {}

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

std::uint64_t TDeflatePool::HeldBytes() const {
  const std::lock_guard lock(mutex_);
  return held_;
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

TDeflateResult TDeflatePool::Submit(std::unique_ptr<TRawData>& data) {
  if (!started_) StartWorkers();
  // Everything that can fail comes before the data changes hands.
  auto item = std::make_unique<Item>();
  TDeflateResult result = item->Promise.get_future();
  item->Held = data->MemoryHeld();
  if (threads_.empty()) {
    item->Data = std::move(data);
    {
      const std::lock_guard lock(mutex_);
      held_ += item->Held;
    }
    Run(*item);
    return result;
  }
  std::unique_lock lock(mutex_);
  MakeRoomLocked(lock, [&] { return queue_.size() >= MaxQueued() || OverBudgetLocked(item->Held); });
  queue_.push_back(nullptr);
  item->Data = std::move(data);
  held_ += item->Held;
  queue_.back() = std::move(item);
  lock.unlock();
  wake_.notify_one();
  return result;
}

template <typename Full>
void TDeflatePool::MakeRoomLocked(std::unique_lock<std::mutex>& lock, Full full) {
  while (full()) {
    if (const std::unique_ptr<Item> oldest = PopLocked()) {
      lock.unlock();
      Run(*oldest);
      lock.lock();
    } else {
      // Nothing waits, so the workers hold the bytes; one of them returns some.
      released_.wait(lock);
    }
  }
}

void TDeflatePool::WaitForRoom(std::uint64_t bytes) {
  std::unique_lock lock(mutex_);
  MakeRoomLocked(lock, [&] { return OverBudgetLocked(bytes); });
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
  std::optional<TDeflated> deflated;
  std::exception_ptr error;
  try {
    deflated = deflate_(*item.Data);
  } catch (...) {
    error = std::current_exception();
  }
  // The data is freed before its bytes count as returned. The bytes leave the count
  // and the result becomes ready under one lock, so that each is seen with the
  // other: a pool that holds nothing has every result ready (an owner that waited
  // for an empty pool finds each image complete), and a result taken has its bytes
  // out of the count.
  item.Data.reset();
  {
    const std::lock_guard lock(mutex_);
    held_ -= item.Held;
    if (error) {
      item.Promise.set_exception(error);
    } else {
      item.Promise.set_value(std::move(*deflated));
    }
  }
  released_.notify_all();
}

}  // namespace tarnwell::pdf
