// A read-only byte stream that FreeImage reads through its handle interface.
//
// FreeImage reads images through a table of four procedures (read, write, seek,
// tell) and an opaque handle. TImageStream supplies both for any stream of ours:
// IO() and Handle() go together to FreeImage, which calls back Read, Seek and Tell.
// Writing is refused. When a read through IO() comes back short, the rest of the
// buffer FreeImage gave, past the bytes that came, is zeroed. The decoders read in
// many tiny pieces (often one byte), so implementations keep Read cheap for small
// sizes.
//
// A stream must outlive every FreeImage object made from it. Not thread-safe; the
// caller serialises use (see TMultiFrameImage).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct FreeImageIO;

namespace tarnwell::imaging {

class TImageStream {
 public:
  TImageStream();
  virtual ~TImageStream();
  TImageStream(const TImageStream&) = delete;
  TImageStream& operator=(const TImageStream&) = delete;

  // The procedures to give FreeImage together with Handle(). Both stay valid for
  // this object's lifetime.
  FreeImageIO* IO() const { return io_.get(); }
  void* Handle() { return this; }

  // fread-like: reads up to size * count bytes at the position, advances it by the
  // bytes read (a partial trailing item too), and returns the number of whole items
  // read (fewer at the end of the stream or after a read error).
  virtual std::size_t Read(void* buffer, std::size_t size, std::size_t count) = 0;
  // fseek-like: origin SEEK_SET, SEEK_CUR or SEEK_END; 0 on success, -1 for a
  // position before the start or an unknown origin (the position is then kept). A
  // position past the end is allowed; reading there yields nothing.
  virtual int Seek(std::int64_t offset, int origin) = 0;
  virtual std::int64_t Tell() const = 0;

 protected:
  // The new position for an fseek-like request from `position` in a stream of
  // `size` bytes; -1 when it would lie before the start, overflow, or the origin is
  // unknown.
  static std::int64_t SeekTarget(std::int64_t position, std::int64_t size, std::int64_t offset, int origin);

 private:
  std::unique_ptr<FreeImageIO> io_;
};

}  // namespace tarnwell::imaging
