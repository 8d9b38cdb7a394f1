/*
 * Output streams used by the writer. THeapMemoryStream keeps its bytes in one realloc'd block with
 * a size and a read/write position, so a Seek back lets later writes overwrite; TMemoryData shows
 * a memory stream's first bytes as raw data, owned or borrowed; TStdioStream writes to a C file
 * and counts its own position.
 */
#include "pdf/streams.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "pdf/errors.h"

namespace tarnwell::pdf {

// Streams that cannot read their bytes back throw.
std::string TOutputStream::ReadFromStart(std::uint64_t) {
  throw EPdfInvalidOperation("ContentsAsString");
}

void THeapMemoryStream::SetCapacity(std::size_t wanted) {
  // Rounds the wanted capacity up to a multiple of kGrowthStep and only ever grows the block; a
  // wanted size of zero frees it.
  if (wanted == size_ && block_) return;
  std::size_t rounded = wanted;
  if (rounded % kGrowthStep != 0) {
    if (rounded > SIZE_MAX - kGrowthStep) throw EStreamError("THeapMemoryStream");
    rounded += kGrowthStep - rounded % kGrowthStep;
  }
  if (rounded == 0) {
    block_.reset();
    capacity_ = 0;
    return;
  }
  if (!block_ || rounded > capacity_) Reallocate(rounded);
}

// Unlike SetCapacity, takes the capacity exactly, without rounding.
void THeapMemoryStream::Reserve(std::size_t capacity) {
  if (capacity > capacity_) Reallocate(capacity);
}

void THeapMemoryStream::Reallocate(std::size_t capacity) {
  void* grown = std::realloc(block_.get(), capacity);
  if (grown == nullptr) throw EStreamError("THeapMemoryStream");
  (void)block_.release();  // realloc took (or moved) the old block
  block_.reset(static_cast<std::uint8_t*>(grown));
  capacity_ = capacity;
}

void THeapMemoryStream::SetSize(std::size_t size) {
  SetCapacity(size);
  size_ = size;
  // Keeps the position within the data after the data shrinks.
  if (position_ > size_) position_ = size_;
}

void THeapMemoryStream::Write(const void* data, std::size_t count) {
  if (count == 0) return;
  // Throws rather than let position plus count wrap past SIZE_MAX.
  if (count > SIZE_MAX - position_) throw EStreamError("THeapMemoryStream");
  const std::size_t end = position_ + count;
  if (end > capacity_) SetCapacity(end);
  std::memcpy(block_.get() + position_, data, count);
  position_ = end;
  if (end > size_) size_ = end;
}

std::size_t THeapMemoryStream::Read(void* data, std::size_t count) {
  // Relies on the position never being past the size, which Seek and SetSize keep.
  const std::size_t available = size_ - position_;
  const std::size_t n = count < available ? count : available;
  if (n != 0) std::memcpy(data, block_.get() + position_, n);
  position_ += n;
  return n;
}

void THeapMemoryStream::Seek(std::size_t position) {
  if (position > size_) throw EStreamError("THeapMemoryStream");
  position_ = position;
}

std::string THeapMemoryStream::ReadFromStart(std::uint64_t count) {
  // Asks beyond the data are cut to its size; the position ends after the bytes read.
  const std::size_t n = count < size_ ? static_cast<std::size_t>(count) : size_;
  Seek(0);
  std::string result(n, '\0');
  Read(result.data(), n);
  return result;
}

TMemoryData::TMemoryData(std::unique_ptr<THeapMemoryStream> owned, std::uint64_t size)
    : owned_(std::move(owned)), stream_(*owned_), size_(size) {}

TMemoryData::TMemoryData(const THeapMemoryStream& stream, std::uint64_t size) : stream_(stream), size_(size) {}

void TMemoryData::WriteTo(TOutputStream& target) const {
  target.Write(stream_.Memory(), static_cast<std::size_t>(size_));
}

TStdioStream::TStdioStream(std::FILE* file) : file_(file) {
  const long at = std::ftell(file_);
  // A failing ftell returns -1, so the count then starts at 0.
  position_ = at > 0 ? static_cast<std::uint64_t>(at) : 0;
}

void TStdioStream::Write(const void* data, std::size_t count) {
  if (count == 0) return;
  errno = 0;
  const std::size_t taken = std::fwrite(data, 1, count, file_);
  // Counts the bytes actually taken, even when the write falls short and throws.
  position_ += taken;
  if (taken != count || std::ferror(file_)) {
    const int error = errno;
    throw EStreamError(std::string("Write error: ") +
                       (error != 0 ? std::strerror(error) : "short write"));
  }
}

}  // namespace tarnwell::pdf
