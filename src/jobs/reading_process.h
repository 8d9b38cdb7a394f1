// The image list loading job: reads each gathered file once and hands the window one
// row per GIF file, with its frame count, first-frame size and file size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imaging/multi_frame_image.h"

namespace tarnwell::jobs {

// One new row of the image list: what was read from its file, as values. The list
// makes its texts from them.
struct TImageRowInfo {
  std::string Path;   // the file's path, as gathered
  int Frames = 0;     // frame count; 0 when the file cannot be opened
  unsigned Width = 0;   // the first frame's size; 0 x 0 when the file cannot be opened
  unsigned Height = 0;
  std::optional<std::int64_t> Size;  // the file's size in bytes; none when it could not be read
};

// Reads one file's row: its size from the file system, its frame count and first-frame
// size through `images` (which is left with the file open). Never throws for a file
// that cannot be read; it gives the "unreadable" row instead.
TImageRowInfo ReadImageRow(imaging::TMultiFrameImage& images, const std::string& path);

// The status of the file about to be read.
struct TFileStatus {
  std::string Path;
  int Progress = 0;  // (index + 1) / entries * 100, ties to even
};

// The loading job's view of its runner; every call comes from the job's thread.
class IReadingHost {
 public:
  virtual ~IReadingHost() = default;
  virtual void EnterBusyState() = 0;
  virtual void ShowFileStatus(const TFileStatus& status) = 0;
  // Appends one ticked row.
  virtual void AddImageRow(const TImageRowInfo& row) = 0;
  virtual void LeaveBusyState() = 0;
  virtual void UpdatePreviewHint() = 0;
  // True once a stop was requested; polled before each file.
  virtual bool StopRequested() = 0;
};

// The loading job over its own copy of the gathered paths. It reads the files through
// an image of its own over `library`, which must outlive the job; `host` too.
class TReadingImagesProcess {
 public:
  TReadingImagesProcess(const imaging::TImageLibrary& library, IReadingHost& host,
                        std::vector<std::string> fileList);
  TReadingImagesProcess(const TReadingImagesProcess&) = delete;
  TReadingImagesProcess& operator=(const TReadingImagesProcess&) = delete;

  // The job's body: one row per entry with the ".gif" extension, in order, until a
  // stop is requested (the file being read is completed). Entries of other names are
  // skipped but count in the progress total. Returns the number of rows added. Host
  // errors end the job after the busy state is left and then reach the caller.
  int Execute();

 private:
  imaging::TMultiFrameImage images_;
  IReadingHost& host_;
  const std::vector<std::string> fileList_;
};

}  // namespace tarnwell::jobs
