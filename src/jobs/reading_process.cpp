#include "jobs/reading_process.h"

#include <sys/stat.h>

#include <mutex>
#include <utility>

#include "imaging/multi_frame_image.h"
#include "jobs/image_gathering.h"
#include "jobs/job_texts.h"

namespace tarnwell::jobs {

TImageRowInfo ReadImageRow(imaging::TMultiFrameImage& images, const std::string& path) {
  TImageRowInfo row;
  row.Caption = path;
  // Only the size is asked for; the file is never opened for writing.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    row.Size = FileSizeText(static_cast<std::int64_t>(info.st_size));
  }

  int frames = 0;
  unsigned width = 0;
  unsigned height = 0;
  {
    const std::lock_guard lock(images.FrameAccessLock);
    try {
      images.OpenMultiFrameImage(path);
      frames = images.FrameCount();
      const imaging::TFrameLock first(images, 0);
      width = images.FrameWidth();
      height = images.FrameHeight();
    } catch (const std::exception&) {
      // Out of memory while opening: the row reads like any unreadable file.
      images.CloseMultiFrameImage();
      frames = 0;
      width = 0;
      height = 0;
    }
  }
  row.Frames = std::to_string(frames);
  row.Dimensions = std::to_string(width) + " x " + std::to_string(height);
  return row;
}

TReadingImagesProcess::TReadingImagesProcess(imaging::TMultiFrameImage& images,
                                             IReadingHost& host,
                                             std::vector<std::string> fileList)
    : images_(images), host_(host), fileList_(std::move(fileList)) {}

int TReadingImagesProcess::Execute() {
  host_.SetReading(true);
  bool busy = false;
  const auto finish = [&] {
    if (busy) {
      host_.LeaveBusyState();
      host_.UpdatePreviewHint();
    }
    host_.SetReading(false);
  };
  int added = 0;
  try {
    host_.EnterBusyState();
    busy = true;
    const int entries = static_cast<int>(fileList_.size());
    for (int i = 0; i < entries; ++i) {
      if (host_.StopRequested()) {
        break;
      }
      const std::string& path = fileList_[static_cast<std::size_t>(i)];
      if (!HasGifExtension(path)) {
        continue;
      }
      fileIndex_ = i;
      host_.ShowFileStatus(TFileStatus{path, PercentOf(i + 1, entries)});
      const TImageRowInfo row = ReadImageRow(images_, path);
      host_.AddImageRow(row);
      ++added;
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return added;
}

}  // namespace tarnwell::jobs
