// The image list loading job: reads each gathered file once and hands the window one
// row per GIF file, with its frame count, first-frame size and file size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwell::imaging {
class TMultiFrameImage;
}

namespace tarnwell::jobs {

// One new row of the image list.
struct TImageRowInfo {
  std::string Caption;     // the file's path, as gathered
  std::string Frames;      // frame count, decimal ("0" when the file cannot be opened)
  std::string Dimensions;  // "W x H" of the first frame ("0 x 0" when unreadable)
  std::string Size;        // FileSizeText of its size; empty when the size is unknown
};

// Reads one file's row: its size from the file system, its frame count and first-frame
// size through `images` (which is left with the file open, as the preview expects
// after a load). Holds the image source's FrameAccessLock only while it reads frames.
// Never throws for a file that cannot be read; it gives the "unreadable" row instead.
TImageRowInfo ReadImageRow(imaging::TMultiFrameImage& images, const std::string& path);

// The status of the file about to be read.
struct TFileStatus {
  std::string Path;
  int Progress = 0;  // (index + 1) / entries * 100, ties to even
};

// The loading job's view of its runner; every call comes from the job's thread and
// none is made while the job holds FrameAccessLock.
class IReadingHost {
 public:
  virtual ~IReadingHost() = default;
  // The busy flag the window reads: true from the job's first step to its last.
  virtual void SetReading(bool reading) = 0;
  // Enters the busy state for reading; a window also holds back the list's redrawing
  // here until LeaveBusyState.
  virtual void EnterBusyState() = 0;
  virtual void ShowFileStatus(const TFileStatus& status) = 0;
  // Appends one ticked row.
  virtual void AddImageRow(const TImageRowInfo& row) = 0;
  virtual void LeaveBusyState() = 0;
  virtual void UpdatePreviewHint() = 0;
  // True once a stop was requested; polled before each file.
  virtual bool StopRequested() = 0;
};

// The loading job over its own copy of the gathered paths.
class TReadingImagesProcess {
 public:
  TReadingImagesProcess(imaging::TMultiFrameImage& images, IReadingHost& host,
                        std::vector<std::string> fileList);
  TReadingImagesProcess(const TReadingImagesProcess&) = delete;
  TReadingImagesProcess& operator=(const TReadingImagesProcess&) = delete;

  // The job's body: one row per entry with the ".gif" extension, in order, until a
  // stop is requested (the file being read is completed). Entries of other names are
  // skipped but count in the progress total. Returns the number of rows added. Host
  // errors end the job after the busy state is left and then reach the caller.
  int Execute();

  // Index in the file list of the file being read.
  std::int32_t FileIndex() const { return fileIndex_; }

 private:
  imaging::TMultiFrameImage& images_;
  IReadingHost& host_;
  const std::vector<std::string> fileList_;
  std::int32_t fileIndex_ = 0;
};

}  // namespace tarnwell::jobs
