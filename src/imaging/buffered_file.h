// A read-only file behind FreeImage's handle interface, read through a buffer of
// our own.
//
// FreeImage's GIF reader walks a file in many small reads and seeks; over plain
// stdio each seek drops the stream's buffer, which makes decoding a frame cost many
// system calls. TBufferedFile keeps a logical position and a window of the file in
// memory: seeks only move the position, and reads are served from the window,
// refilled with one positioned read (pread) when the position leaves it. Files of
// any size work; memory use is the window only.
//
// One TBufferedFile serves one FreeImage multi-page bitmap and must outlive it:
// FreeImage keeps the handle and reads pages from it until the bitmap is closed.
// Not thread-safe; the caller serialises use (see TMultiFrameImage).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FreeImageIO;

namespace tarnwell::imaging {

class TBufferedFile {
 public:
  static constexpr std::size_t kWindowSize = 64 * 1024;

  // Opens `path` for reading; nullptr when the file cannot be opened (missing,
  // unreadable). Never throws for a file that does not open.
  static std::unique_ptr<TBufferedFile> Open(const std::string& path);
  ~TBufferedFile();
  TBufferedFile(const TBufferedFile&) = delete;
  TBufferedFile& operator=(const TBufferedFile&) = delete;

  // The procedures to give FreeImage together with Handle(). Both stay valid for
  // this object's lifetime.
  FreeImageIO* IO() const { return io_.get(); }
  void* Handle() { return this; }

  // fread-like: reads up to size * count bytes at the position, advances it, and
  // returns the number of whole items read (fewer at the end of the file or after
  // a read error).
  std::size_t Read(void* buffer, std::size_t size, std::size_t count);
  // fseek-like: origin SEEK_SET, SEEK_CUR or SEEK_END; 0 on success, -1 for a
  // position before the start or an unknown origin (the position is then kept).
  int Seek(std::int64_t offset, int origin);
  std::int64_t Tell() const { return position_; }

 private:
  TBufferedFile(int fd, std::int64_t size);
  bool Fill(std::int64_t position);

  int fd_;
  std::int64_t size_;
  std::int64_t position_ = 0;
  std::int64_t window_start_ = 0;
  std::vector<std::uint8_t> window_;
  std::unique_ptr<FreeImageIO> io_;
};

}  // namespace tarnwell::imaging
