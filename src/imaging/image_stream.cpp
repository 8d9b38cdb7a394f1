#include "imaging/image_stream.h"

#include <FreeImage.h>

#include <cstdio>

namespace tarnwell::imaging {
namespace {

TImageStream* Self(fi_handle handle) { return static_cast<TImageStream*>(handle); }

unsigned DLL_CALLCONV ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return static_cast<unsigned>(Self(handle)->Read(buffer, size, count));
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
