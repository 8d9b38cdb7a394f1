#include "imaging/buffered_file.h"

#include <FreeImage.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tarnwell::imaging {
namespace {

TBufferedFile* Self(fi_handle handle) { return static_cast<TBufferedFile*>(handle); }

unsigned DLL_CALLCONV ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return static_cast<unsigned>(Self(handle)->Read(buffer, size, count));
}

unsigned DLL_CALLCONV WriteProc(void*, unsigned, unsigned, fi_handle) { return 0; }

int DLL_CALLCONV SeekProc(fi_handle handle, long offset, int origin) {
  return Self(handle)->Seek(offset, origin);
}

long DLL_CALLCONV TellProc(fi_handle handle) { return static_cast<long>(Self(handle)->Tell()); }

}  // namespace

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

TBufferedFile::TBufferedFile(int fd, std::int64_t size)
    : fd_(fd), size_(size), io_(std::make_unique<FreeImageIO>()) {
  window_.reserve(kWindowSize);
  io_->read_proc = ReadProc;
  io_->write_proc = WriteProc;
  io_->seek_proc = SeekProc;
  io_->tell_proc = TellProc;
}

TBufferedFile::~TBufferedFile() { ::close(fd_); }

bool TBufferedFile::Fill(std::int64_t position) {
  window_.resize(kWindowSize);
  ssize_t got;
  do {
    got = ::pread(fd_, window_.data(), window_.size(), position);
  } while (got < 0 && errno == EINTR);
  window_start_ = position;
  window_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return got > 0;
}

std::size_t TBufferedFile::Read(void* buffer, std::size_t size, std::size_t count) {
  if (size == 0 || count == 0) return 0;
  if (count > SIZE_MAX / size) return 0;
  std::size_t wanted = size * count;
  std::size_t done = 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (wanted > 0) {
    const bool inside = position_ >= window_start_ &&
                        position_ < window_start_ + static_cast<std::int64_t>(window_.size());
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
    const std::size_t offset = static_cast<std::size_t>(position_ - window_start_);
    const std::size_t n = std::min(wanted, window_.size() - offset);
    std::memcpy(out + done, window_.data() + offset, n);
    position_ += static_cast<std::int64_t>(n);
    done += n;
    wanted -= n;
  }
  // Like fread, a partial trailing item is consumed but not counted.
  return done / size;
}

int TBufferedFile::Seek(std::int64_t offset, int origin) {
  std::int64_t base;
  switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = position_; break;
    case SEEK_END: base = size_; break;
    default: return -1;
  }
  if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset)) return -1;
  position_ = base + offset;
  return 0;
}

}  // namespace tarnwell::imaging
