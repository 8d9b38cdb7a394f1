// A read-only file behind FreeImage's handle interface, read through a buffer of
// our own.
//
// FreeImage's GIF reader walks a file in many small reads and seeks; over plain
// stdio each seek drops the stream's buffer, which makes decoding a frame cost many
// system calls. TBufferedFile keeps a logical position and a window of the file in
// memory: seeks only move the position, and reads are served from the window,
// refilled with one positioned read when the position leaves it. Files of
// any size work; memory use is the window only.
//
// One TBufferedFile serves one FreeImage multi-page bitmap and must outlive it:
// FreeImage keeps the handle and reads pages from it until the bitmap is closed.
// Not thread-safe; the caller serialises use (see TMultiFrameImage).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "imaging/image_stream.h"

namespace tarnwell::platform {
class TReadOnlyFile;
}

namespace tarnwell::imaging {

class TBufferedFile final : public TImageStream {
 public:
  static constexpr std::size_t kWindowSize = 64 * 1024;

  // Opens `path` for reading; nullptr when the file cannot be opened (missing,
  // unreadable, not a regular file). Never throws for a file that does not open.
  static std::unique_ptr<TBufferedFile> Open(const std::string& path);
  ~TBufferedFile() override;

  std::size_t Read(void* buffer, std::size_t size, std::size_t count) override;
  int Seek(std::int64_t offset, int origin) override;
  std::int64_t Tell() const override { return position_; }
  // The file's size when it was opened.
  std::int64_t Size() const { return size_; }

 private:
  explicit TBufferedFile(std::unique_ptr<platform::TReadOnlyFile> file);
  bool Fill(std::int64_t position);
  std::size_t ReadAcrossWindows(std::uint8_t* out, std::size_t wanted);

  const std::unique_ptr<platform::TReadOnlyFile> file_;
  const std::int64_t size_;
  std::int64_t position_ = 0;
  std::int64_t windowStart_ = 0;
  std::vector<std::uint8_t> window_;
};

}  // namespace tarnwell::imaging
