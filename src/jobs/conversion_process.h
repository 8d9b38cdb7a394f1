// The conversion job: every frame of every ticked row becomes one page of one PDF
// document, written once at the end.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/multi_frame_image.h"
#include "jobs/captions.h"
#include "jobs/conversion_host.h"
#include "jobs/frame_page.h"
#include "jobs/page_composer.h"

namespace tarnwell::imaging {
class TAnimationCanvas;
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
  int FailedFrames = 0;   // frames that gave no image, reported through ShowFrameError
  // Frames that became pages although their image data ends before their last
  // pixels (the rest shows palette entry 0), reported through ShowFrameError.
  int IncompleteFrames = 0;
  // Frames whose caption could not be drawn: no usable font (see TCaptionFonts).
  int CaptionsLeftOut = 0;
  bool Stopped = false;   // a stop was requested; nothing was written
  bool Written = false;   // the output file was written
  // Ticked rows whose file could not be opened or had no frame (no page, no message).
  std::vector<std::string> UnreadableFiles;
  // Ticked rows whose GIF file breaks off before its end: the frames that lie
  // whole before the damage became pages, and the damage was reported once
  // through ShowFrameError.
  std::vector<std::string> DamagedFiles;
  // For the undamaged files that gave no page or lost a frame: what the image
  // library said about them, when it said anything (at most one message a file).
  std::vector<TFileMessage> DecoderMessages;

  // False when a frame failed or a ticked file could not be read: the document, if
  // written, lacks some of what was asked for.
  bool EveryFrameBecameAPage() const { return FailedFrames == 0 && UnreadableFiles.empty(); }
  // Also false when a file was damaged (whatever it gave) or a frame incomplete.
  bool Flawless() const {
    return EveryFrameBecameAPage() && IncompleteFrames == 0 && DamagedFiles.empty() && CaptionsLeftOut == 0;
  }
};

// One conversion. The job reads frames through an image of its own over `library` and
// talks to its runner through `host`; both must outlive the job. The object runs once:
// Execute is the job's body, meant to be run on a worker thread of the host's choosing
// (or on the caller's thread by a console program).
class TConversionProcess {
 public:
  TConversionProcess(const imaging::TImageLibrary& library, IConversionHost& host);
  TConversionProcess(const TConversionProcess&) = delete;
  TConversionProcess& operator=(const TConversionProcess&) = delete;

  // The whole job: reads the inputs, enters the busy state, converts the ticked rows
  // in list order, writes the document unless a stop was requested, leaves the busy
  // state and opens the file if wanted. A frame that cannot be turned into a page
  // (a damaged frame, one too large for memory, an engine error) is reported through
  // ShowFrameError with a sentence naming the frame and the file (FrameErrorText),
  // and the job goes on; a page already added for it stays. So is a frame whose
  // data ends early, after it became a page as decoded; and a GIF file whose blocks
  // break off before its end gives the frames that lie whole before the damage,
  // then reports the damage once, naming the file. A document that
  // received no page is not written: that is reported as a failed save, and an
  // existing output file stays as it was. A failed save is reported with the reason
  // the save met; a save cancelled through the host's SaveMonitor counts as a stop.
  // A stop takes effect before the next row or frame, and within a large page whose
  // rows are being read; nothing of the stopped row is reported then.
  // Errors thrown by the host end the job after the busy state is left.
  TConversionResult Execute();

 private:
  void ConvertRow(pdf::TPdfDocument& document, const TImageListRow& row,
                  TConversionResult& result);
  // Turns frame `frameIndex` of the open file `path` into one page: the frame
  // itself, or, with a `canvas` (frames as shown), the canvas once the frame is
  // drawn on it. Returns false after reporting an error through ShowFrameError,
  // and when a stop ended the making of the page.
  bool ConvertCurrentFrame(pdf::TPdfDocument& document, const std::string& path,
                           int frameIndex, imaging::TAnimationCanvas* canvas,
                           TConversionResult& result, const TFrameCaption& caption);
  // Makes the frame's page (frame size), or puts the frame on the layout's pages.
  void PlaceFrame(pdf::TPdfDocument& document, std::uint64_t pictureBytes, const TFramePictureMaker& makePicture,
                  const TFrameCaption& caption, bool& pageAdded);
  // The same for a picture read row by row (a large frame, or the animation's
  // screen as shown).
  void PlaceRows(pdf::TPdfDocument& document, pdf::TPictureRows& rows, const TFrameCaption& caption,
                 bool& pageAdded);
  // Prepares the pages of a layout other than frame size (composer_).
  void StartLayout(pdf::TPdfDocument& document, const TConversionInputs& inputs);
  void WriteDocument(pdf::TPdfDocument& document, const TConversionInputs& inputs,
                     TConversionResult& result);
  // Called while a page's rows are read, on the job's thread or on a thread that
  // deflates the page: ends the reading (by throwing) once a stop is requested,
  // until the document is being written.
  void StopPoint() const;

  imaging::TMultiFrameImage images_;
  IConversionHost& host_;
  // One-based number of the row being converted.
  std::int32_t itemNumber_ = 0;
  // Ticked rows whose conversion has begun, the current one included.
  std::int32_t itemsStarted_ = 0;
  std::int32_t checkedCount_ = 0;
  // The output choices of the inputs (TConversionInputs::AsShown, KeepPalette).
  bool asShown_ = false;
  bool keepPalette_ = false;
  // For a layout other than frame size: the fonts of its captions (read once) and
  // the pages the frames are put on, both while the document is being built.
  std::unique_ptr<TCaptionFonts> captionFonts_;
  std::unique_ptr<TPageComposer> composer_;
  // Set once the document is about to be written (read by StopPoint on other
  // threads).
  std::atomic<bool> writing_{false};
};

}  // namespace tarnwell::jobs
