/*
 * Serves FreeImage's reads and seeks on a file from one in-memory window. Seek only moves
 * position_. Read copies from window_ when the bytes lie inside it; otherwise ReadAcrossWindows
 * either refills the window at the position with Fill or, for a read of a window or more, reads
 * straight into the caller's buffer.
 */
#include "imaging/buffered_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/files.h"

namespace tarnwell::imaging {

std::unique_ptr<TBufferedFile> TBufferedFile::Open(const std::string& path) {
  std::unique_ptr<platform::TReadOnlyFile> file = platform::TReadOnlyFile::Open(path);
  if (!file) return nullptr;
  return std::unique_ptr<TBufferedFile>(new TBufferedFile(std::move(file)));
}

TBufferedFile::TBufferedFile(std::unique_ptr<platform::TReadOnlyFile> file)
    : file_(std::move(file)), size_(file_->Size()) {
  // Reserving once lets Fill grow the window back to kWindowSize after a short read shrank it,
  // without reallocating.
  window_.reserve(kWindowSize);
}

TBufferedFile::~TBufferedFile() = default;

bool TBufferedFile::Fill(std::int64_t position) {
  window_.resize(kWindowSize);
  const std::size_t got = file_->ReadAt(window_.data(), window_.size(), position);
  windowStart_ = position;
  // Near the end of the file the window holds only what was read: in a 70,000-byte file, a fill at
  // 65,536 leaves 4,464 bytes.
  window_.resize(got);
  return got > 0;
}

std::size_t TBufferedFile::Read(void* buffer, std::size_t size, std::size_t count) {
  if (size == 0 || count == 0) return 0;
  // A size times count that would overflow reads nothing.
  if (count > SIZE_MAX / size) return 0;
  const std::size_t wanted = size * count;
  // The decoders mostly ask for a few bytes inside the window: serve those at once.
  const std::int64_t offset = position_ - windowStart_;
  if (offset >= 0 && static_cast<std::uint64_t>(offset) <= window_.size() &&
      wanted <= window_.size() - static_cast<std::size_t>(offset)) {
    std::memcpy(buffer, window_.data() + offset, wanted);
    position_ += static_cast<std::int64_t>(wanted);
    return count;
  }
  // Like fread, a partial trailing item is consumed but not counted.
  return ReadAcrossWindows(static_cast<std::uint8_t*>(buffer), wanted) / size;
}

std::size_t TBufferedFile::ReadAcrossWindows(std::uint8_t* out, std::size_t wanted) {
  std::size_t done = 0;
  while (wanted > 0) {
    const bool inside = position_ >= windowStart_ &&
                        position_ < windowStart_ + static_cast<std::int64_t>(window_.size());
    if (!inside) {
      if (wanted >= kWindowSize) {
        // A large read goes straight to the caller's buffer.
        const std::size_t got = file_->ReadAt(out + done, wanted, position_);
        // Nothing read means the end of the file or a failed read, so the loop stops and reports
        // what it copied so far.
        if (got == 0) break;
        position_ += static_cast<std::int64_t>(got);
        done += got;
        wanted -= got;
        continue;
      }
      if (!Fill(position_)) break;
    }
    const std::size_t offset = static_cast<std::size_t>(position_ - windowStart_);
    const std::size_t n = std::min(wanted, window_.size() - offset);
    std::memcpy(out + done, window_.data() + offset, n);
    position_ += static_cast<std::int64_t>(n);
    done += n;
    wanted -= n;
  }
  return done;
}

int TBufferedFile::Seek(std::int64_t offset, int origin) {
  // A negative target fails without moving the position.
  const std::int64_t target = SeekTarget(position_, size_, offset, origin);
  if (target < 0) return -1;
  position_ = target;
  return 0;
}

}  // namespace tarnwell::imaging
