#include "imaging/buffered_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tarnwell::imaging {

std::unique_ptr<TBufferedFile> TBufferedFile::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<TBufferedFile>(new TBufferedFile(fd, info.st_size));
}

TBufferedFile::TBufferedFile(int fd, std::int64_t size) : fd_(fd), size_(size) { window_.reserve(kWindowSize); }

TBufferedFile::~TBufferedFile() { ::close(fd_); }

bool TBufferedFile::Fill(std::int64_t position) {
  window_.resize(kWindowSize);
  ssize_t got;
  do {
    got = ::pread(fd_, window_.data(), window_.size(), position);
  } while (got < 0 && errno == EINTR);
  windowStart_ = position;
  window_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return got > 0;
}

std::size_t TBufferedFile::Read(void* buffer, std::size_t size, std::size_t count) {
  if (size == 0 || count == 0) return 0;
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
        const ssize_t got = ::pread(fd_, out + done, wanted, position_);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        position_ += got;
        done += static_cast<std::size_t>(got);
        wanted -= static_cast<std::size_t>(got);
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
  const std::int64_t target = SeekTarget(position_, size_, offset, origin);
  if (target < 0) return -1;
  position_ = target;
  return 0;
}

}  // namespace tarnwell::imaging
