#include "jobs/reading_process.h"

#include <utility>

#include "imaging/multi_frame_image.h"
#include "jobs/image_gathering.h"
#include "jobs/job_texts.h"
#include "platform/files.h"

namespace tarnwell::jobs {

TImageRowInfo ReadImageRow(imaging::TMultiFrameImage& images, const std::string& path) {
  TImageRowInfo row;
  row.Path = path;
  // Only the size is asked for; the file is never opened for writing.
  row.Size = platform::SizeOf(path);
  try {
    images.OpenMultiFrameImage(path);
    row.Frames = images.FrameCount();
    const imaging::TFrameLock first(images, 0);
    row.Width = images.FrameWidth();
    row.Height = images.FrameHeight();
  } catch (const std::exception&) {
    // Out of memory while opening: the row reads like any unreadable file.
    images.CloseMultiFrameImage();
    row.Frames = 0;
    row.Width = 0;
    row.Height = 0;
  }
  return row;
}

TReadingImagesProcess::TReadingImagesProcess(const imaging::TImageLibrary& library,
                                             IReadingHost& host,
                                             std::vector<std::string> fileList)
    : images_(library), host_(host), fileList_(std::move(fileList)) {}

int TReadingImagesProcess::Execute() {
  bool busy = false;
  const auto finish = [&] {
    if (busy) {
      host_.LeaveBusyState();
      host_.UpdatePreviewHint();
    }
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
