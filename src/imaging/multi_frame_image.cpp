#include "imaging/multi_frame_image.h"

#include <FreeImage.h>

#include <cstdio>

#include "imaging/buffered_file.h"
#include "imaging/gif_frame_sizes.h"
#include "imaging/image_library.h"

namespace tarnwell::imaging {

TMultiFrameImage::TMultiFrameImage(const TImageLibrary&) {}

TMultiFrameImage::~TMultiFrameImage() { CloseMultiFrameImage(); }

void TMultiFrameImage::OpenMultiFrameImage(const std::string& path) {
  std::lock_guard hold(FrameAccessLock);
  CloseMultiFrameImage();
  CurrentPageIndex = 0;
  std::unique_ptr<TBufferedFile> file = TBufferedFile::Open(path);
  if (!file) return;
  const FREE_IMAGE_FORMAT type = FreeImage_GetFileTypeFromHandle(file->IO(), file->Handle(), 0);
  if (type == FIF_UNKNOWN) return;
  std::vector<TFrameSize> declared;
  if (type == FIF_GIF) declared = ReadGifFrameSizes(*file);
  if (file->Seek(0, SEEK_SET) != 0) return;
  FIMULTIBITMAP* image = FreeImage_OpenMultiBitmapFromHandle(type, file->IO(), file->Handle(), 0);
  if (!image) return;
  current_image_ = image;
  current_file_ = std::move(file);
  current_path_ = path;
  declared_sizes_ = std::move(declared);
}

void TMultiFrameImage::CloseMultiFrameImage() {
  std::lock_guard hold(FrameAccessLock);
  if (!current_image_) return;
  UnlockFrame();
  FreeImage_CloseMultiBitmap(current_image_, 0);
  current_image_ = nullptr;
  current_file_.reset();
  current_path_.clear();
  declared_sizes_.clear();
}

int TMultiFrameImage::FrameCount() const {
  std::lock_guard hold(FrameAccessLock);
  if (!current_image_) return 0;
  return FreeImage_GetPageCount(current_image_);
}

void TMultiFrameImage::LockFrame(int index) {
  std::lock_guard hold(FrameAccessLock);
  UnlockFrame();
  requested_index_ = index;
  if (!current_image_ || index < 0 || index >= FrameCount()) return;
  if (IsOversized(index)) return;  // FreeImage would allocate it whole before decoding
  current_page_ = FreeImage_LockPage(current_image_, index);
}

void TMultiFrameImage::UnlockFrame() {
  std::lock_guard hold(FrameAccessLock);
  if (current_page_) FreeImage_UnlockPage(current_image_, current_page_, FALSE);
  current_page_ = nullptr;
}

unsigned TMultiFrameImage::FrameWidth() const {
  std::lock_guard hold(FrameAccessLock);
  return current_page_ ? FreeImage_GetWidth(current_page_) : 0;
}

unsigned TMultiFrameImage::FrameHeight() const {
  std::lock_guard hold(FrameAccessLock);
  return current_page_ ? FreeImage_GetHeight(current_page_) : 0;
}

unsigned TMultiFrameImage::FrameBitsPerPixel() const {
  std::lock_guard hold(FrameAccessLock);
  return current_page_ ? FreeImage_GetBPP(current_page_) : 0;
}

bool TMultiFrameImage::IsOversized(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= declared_sizes_.size()) return false;
  const TFrameSize& size = declared_sizes_[static_cast<std::size_t>(index)];
  return std::uint64_t{size.Width} * size.Height > pdf::TBitmap::kMaxPixels;
}

std::string TMultiFrameImage::FrameName() const {
  return "frame " + std::to_string(static_cast<long long>(requested_index_) + 1) + " of " + current_path_;
}

TFrameLock::TFrameLock(TMultiFrameImage& image, int index) : image_(image), hold_(image.FrameAccessLock) {
  image_.LockFrame(index);
}

TFrameLock::~TFrameLock() { image_.UnlockFrame(); }

}  // namespace tarnwell::imaging
