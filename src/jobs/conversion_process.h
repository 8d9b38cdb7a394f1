// The conversion job: every frame of every ticked row becomes one page of one PDF
// document, written once at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jobs/conversion_host.h"

namespace tarnwell::imaging {
class TAnimationCanvas;
class TMultiFrameImage;
}

namespace tarnwell::pdf {
class TPdfDocument;
}

namespace tarnwell::jobs {

// The image library's first message about a file, e.g. "GIF: EOF reading sub-block".
struct TFileMessage {
  std::string Path;
  std::string Message;
};

// What one run of the job did, for hosts that report more than the window does.
struct TConversionResult {
  int CheckedCount = 0;   // ticked rows
  int PageCount = 0;      // pages the document received
  int FailedFrames = 0;   // frames reported through ShowFrameError
  bool Stopped = false;   // a stop was requested; nothing was written
  bool Written = false;   // the output file was written
  // Ticked rows whose file could not be opened or had no frame (no page, no message).
  std::vector<std::string> UnreadableFiles;
  // For the files that gave no page or lost a frame: what the image library said
  // about them, when it said anything (at most one message a file).
  std::vector<TFileMessage> DecoderMessages;

  // False when a frame failed or a ticked file gave no page: the document, if
  // written, lacks some of what was asked for.
  bool EveryFrameBecameAPage() const { return FailedFrames == 0 && UnreadableFiles.empty(); }
};

// One conversion. The job reads frames through `images` (the program's one image
// source, shared with the preview) and talks to its runner through `host`; both must
// outlive Execute. The object runs once: Execute is the job's body, meant to be run on
// a worker thread of the host's choosing (or on the caller's thread by a console
// program). It never holds the image source's FrameAccessLock while it calls the host.
class TConversionProcess {
 public:
  TConversionProcess(imaging::TMultiFrameImage& images, IConversionHost& host);
  TConversionProcess(const TConversionProcess&) = delete;
  TConversionProcess& operator=(const TConversionProcess&) = delete;

  // The whole job: reads the inputs, enters the busy state, converts the ticked rows
  // in list order, writes the document unless a stop was requested, leaves the busy
  // state and opens the file if wanted. A frame that cannot be turned into a page
  // (a damaged frame, one too large for memory, an engine error) is reported through
  // ShowFrameError with a sentence naming the frame and the file (FrameErrorText),
  // and the job goes on; a page already added for it stays. A document that
  // received no page is not written: that is reported as a failed save, and an
  // existing output file stays as it was. A failed save is reported with the reason
  // the save met; a save cancelled through the host's SaveMonitor counts as a stop.
  // Errors thrown by the host end the job after the busy state is left.
  TConversionResult Execute();

  // One-based number of the row being converted.
  std::int32_t ItemNumber() const { return itemNumber_; }
  // Ticked rows whose conversion has begun, the current one included.
  std::int32_t ItemsStarted() const { return itemsStarted_; }

 private:
  void ConvertRow(pdf::TPdfDocument& document, const TImageListRow& row,
                  TConversionResult& result);
  // Turns frame `frameIndex` of `path` into one page, opening `path` again first
  // when the host has opened another file meanwhile: the frame itself, or, with a
  // `canvas` (frames as shown), the canvas once the frame is drawn on it. Returns
  // false after reporting an error through ShowFrameError.
  bool ConvertCurrentFrame(pdf::TPdfDocument& document, const std::string& path,
                           int frameIndex, imaging::TAnimationCanvas* canvas,
                           TConversionResult& result);
  void WriteDocument(pdf::TPdfDocument& document, const TConversionInputs& inputs,
                     TConversionResult& result);

  imaging::TMultiFrameImage& images_;
  IConversionHost& host_;
  std::int32_t itemNumber_ = 0;
  std::int32_t itemsStarted_ = 0;
  std::int32_t checkedCount_ = 0;
  // The output choices of the inputs (TConversionInputs::AsShown, KeepPalette).
  bool asShown_ = false;
  bool keepPalette_ = false;
};

}  // namespace tarnwell::jobs
