#include "imaging/image_stream.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tarnwell::imaging {
namespace {

TImageStream* Self(fi_handle handle) { return static_cast<TImageStream*>(handle); }

// FreeImage's decoders do not all check what a read returned (the icon reader takes
// its header and directory as read whatever the count), so the part of the buffer
// a short read left unfilled is zeroed: such a decoder then sees zeros, the same on
// every run, never what the memory held before. The bytes of a partial trailing
// item stay, as fread leaves them; how many came is how far the position moved.
unsigned DLL_CALLCONV ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  TImageStream& stream = *Self(handle);
  const std::int64_t before = stream.Tell();
  const std::size_t items = stream.Read(buffer, size, count);
  if (items < count) {
    const std::size_t wanted = std::size_t{size} * count;
    const auto moved = static_cast<std::size_t>(stream.Tell() - before);
    const std::size_t filled = std::clamp<std::size_t>(moved, items * size, wanted);
    std::memset(static_cast<unsigned char*>(buffer) + filled, 0, wanted - filled);
  }
  return static_cast<unsigned>(items);
}

unsigned DLL_CALLCONV WriteProc(void*, unsigned, unsigned, fi_handle) { return 0; }

int DLL_CALLCONV SeekProc(fi_handle handle, long offset, int origin) {
  return Self(handle)->Seek(offset, origin);
}

long DLL_CALLCONV TellProc(fi_handle handle) { return static_cast<long>(Self(handle)->Tell()); }

}  // namespace

TImageStream::TImageStream() : io_(std::make_unique<FreeImageIO>()) {
  io_->read_proc = ReadProc;
  io_->write_proc = WriteProc;
  io_->seek_proc = SeekProc;
  io_->tell_proc = TellProc;
}

TImageStream::~TImageStream() = default;

std::int64_t TImageStream::SeekTarget(std::int64_t position, std::int64_t size, std::int64_t offset, int origin) {
  std::int64_t base;
  switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = position; break;
    case SEEK_END: base = size; break;
    default: return -1;
  }
  if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset)) return -1;
  return base + offset;
}

}  // namespace tarnwell::imaging
