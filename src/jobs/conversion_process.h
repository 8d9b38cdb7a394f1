// The conversion job: every frame of every ticked row becomes one page of one PDF
// document, written once at the end.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/multi_frame_image.h"
#include "jobs/captions.h"
#include "jobs/conversion_host.h"
#include "jobs/frame_page.h"
#include "jobs/page_composer.h"
#include "jobs/verification.h"

namespace tarnwell::imaging {
class TAnimationCanvas;
}

namespace tarnwell::pdf {
class TPdfDocument;
class TPdfPage;
}  // namespace tarnwell::pdf

namespace tarnwell::jobs {

class TLastPicture;

// The image library's first message about a file, e.g. "GIF: EOF reading sub-block".
struct TFileMessage {
  std::string Path;
  std::string Message;
};

// One document the job made: one for the whole run, or one per ticked row
// (TConversionInputs::EachFolder).
struct TDocumentOutcome {
  std::string Path;        // where it was to be written
  int PageCount = 0;       // pages it received
  bool Written = false;    // the file was written
  // The frames chosen selected none of the frames of its inputs; it was not
  // written.
  bool NothingSelected = false;
  // Every frame selected of its inputs became a page whole, and every input was
  // read whole (as TConversionResult::Flawless, for this document's inputs).
  bool Flawless = true;
  // A stop reached into its save: it was not written.
  bool Cancelled = false;
  // What reading the file back found; none when it was not verified.
  std::optional<TVerifyResult> Verified;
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
  // Also false when a file was damaged (whatever it gave), a frame incomplete or a
  // caption left out.
  bool Flawless() const {
    return EveryFrameBecameAPage() && IncompleteFrames == 0 && DamagedFiles.empty() && CaptionsLeftOut == 0;
  }

  // The documents, in the order they were made: the one document of the run, or
  // one per ticked row begun (a stop leaves the rest out).
  std::vector<TDocumentOutcome> Documents;
  // The frames chosen selected no frame of any input that has frames: nothing was
  // written (reported through ShowSaveError with kNothingSelectedText).
  bool NothingSelected = false;
  // Inputs whose frames some items of the frame list do not reach (each named
  // once through ShowNotice).
  std::vector<std::string> FramesPastTheEnd;
  // Written documents whose check after writing found a difference.
  int VerifyFailures() const {
    int failures = 0;
    for (const TDocumentOutcome& document : Documents) failures += document.Verified && !document.Verified->Passed;
    return failures;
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
  // state and opens the file if wanted.
  //
  // The pages are those of the inputs' layout (TConversionInputs::Layout): each
  // exactly its frame's size, or the frames put on paper or several to a page by a
  // TPageComposer, in the order they would otherwise be pages.
  //
  // The frame choices (TConversionInputs::Frames) pick each file's frames
  // (SelectedFrames); with frames as shown, the frames not picked are still drawn
  // underneath, up to the last one picked. A file some items of the list do not
  // reach is named once through ShowNotice. With repeats skipped, a frame that looks
  // exactly like the page before it in its file becomes no page and lends that page
  // its time; with a slideshow each page carries its time (a page of several
  // frames the sum of theirs) and a plain transition and the document opens full
  // screen (thumbnails, when asked for, win). A grid takes its one scale from the
  // frames chosen, and captions give each frame's own number and start. Frames
  // that select nothing from any input are reported as a failed save
  // (kNothingSelectedText); nothing is written then and an existing file stays.
  //
  // With an output folder (TConversionInputs::EachFolder) each ticked row becomes a
  // document of its own, written as soon as its frames are done
  // (ShowDocumentWritten); a stop requested meanwhile leaves the row's document
  // unwritten and the documents written before it as they are. A row that yields no
  // page is reported as a failed save of its document and the job goes on with the
  // next; a row whose frames the choices do not select is named through ShowNotice.
  // Opening after the conversion opens the folder, once a document was written.
  //
  // With TConversionInputs::Verify each written file is read back and compared,
  // page by page and pixel by pixel, with its frames decoded again
  // (ShowVerifyingStatus, then ShowVerifyResult). A frame that cannot be turned into a page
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
  // Choices with a problem (TFrameChoices::Problem) throw EFrameChoiceError, and a
  // layout with a problem (LayoutProblem) std::invalid_argument, before the busy
  // state is entered. Inputs a PDF/A document cannot hold (ArchiveRefusal) are
  // reported as a failed save before any frame is converted; nothing is written.
  TConversionResult Execute();

 private:
  // The pages a document received so far, for the check after writing.
  using TPageSources = std::vector<TPageSource>;

  // One document being made: the document, the pages its frames are put on for a
  // layout other than frame size (none otherwise), and where its pages came from.
  // The composer is destroyed before the document it fills.
  struct TDocumentWork {
    std::unique_ptr<pdf::TPdfDocument> Document;
    std::unique_ptr<TPageComposer> Composer;
    TPageSources Pages;
    // Set once the document is about to be written: from then on a stop no longer
    // ends the reading of its pages' rows (StopPoint). Read on the threads that
    // deflate them, which may outlive the work.
    std::shared_ptr<std::atomic<bool>> Writing = std::make_shared<std::atomic<bool>>(false);
    // With repeats skipped in a slideshow, the frame-size page made last, left
    // unfinished while frames after it may repeat it and lend it their time
    // (FinishHeldPage finishes it).
    pdf::TPdfPage* HeldPage = nullptr;
  };
  // A frame's picture on its way to a page: its size, and what registers its image
  // object (and mask) in the document, giving its name (TPdfDocument::
  // ImageForBitmap or ImageForRows).
  struct TFrameImage {
    TPixelSize Size;
    std::function<std::string()> Register;
  };

  // A new document with the inputs' page mode, information and dates, and its
  // composer for the inputs' layout; a grid takes its one scale from the frames
  // `rows` select.
  TDocumentWork NewDocument(const TConversionInputs& inputs, const std::vector<TImageListRow>& rows);
  // How many frames a row's file has, and how many of them the choices picked.
  struct TRowFrames {
    int FrameCount = 0;
    int Selected = 0;
  };
  // Converts the selected frames of one row's file into pages of `work`.
  TRowFrames ConvertRow(TDocumentWork& work, const TImageListRow& row, TConversionResult& result);
  // Turns frame `frame` of the open file `path` into a page: the frame itself, or,
  // with a `canvas` (frames as shown), the canvas once the frame is drawn on it;
  // with `drawOnly` (a frame not picked, drawn underneath) the frame is only drawn.
  // With `lastPicture` (repeats skipped) a frame that looks exactly like what it
  // keeps (the file's last page) becomes no page and lends that page its time;
  // any other keeps its own page's picture there, unless it is `lastPicked`, the
  // file's last frame picked: no frame comes to be compared with it. Returns false
  // after reporting an error through ShowFrameError, and when a stop ended the
  // making of the page.
  bool ConvertCurrentFrame(TDocumentWork& work, const std::string& path, const TPageFrame& frame,
                           imaging::TAnimationCanvas* canvas, bool drawOnly, bool lastPicked,
                           TLastPicture* lastPicture, TConversionResult& result);
  // The page `frame` would have been, a repeat of the page before it, lends that
  // page its time (in a slideshow).
  void LendTime(TDocumentWork& work, const TPageFrame& frame);
  // Finishes the page left unfinished for its repeats' time, if any.
  static void FinishHeldPage(TDocumentWork& work);
  // Puts `frame` on its page: a page of its own (AddFramePage, with the
  // slideshow's entries), or the next cell of the layout's pages with its
  // caption. Notes where the page came from. Returns the error that stopped it
  // (FrameErrorText), empty when there was none; the caller reports it. A stop
  // that ends the reading of the picture's rows passes through, once the page is
  // noted.
  std::string AddPage(TDocumentWork& work, const std::string& path, const TFrameImage& image,
                      const TPageFrame& frame, TConversionResult& result);
  // The image of `picture` (a frame's bitmap), to be taken over by the document
  // once registered.
  TFrameImage BitmapImage(pdf::TPdfDocument& document, TFramePicture& picture) const;
  // The image of a picture read row by row (a large frame, or the animation's
  // screen as shown).
  TFrameImage RowsImage(pdf::TPdfDocument& document, pdf::TPictureRows& rows) const;
  // Called while a page's rows are read, on the job's thread or on a thread that
  // deflates the page: ends the reading (by throwing) once a stop is requested,
  // until the document is being written (`writing`).
  void StopPoint(const std::atomic<bool>& writing) const;
  // Finishes the layout's last page and counts its captions left out.
  void FinishLayout(TDocumentWork& work, TConversionResult& result);
  // Writes the document to `path` (and checks it when asked), recording what
  // happened in `outcome` and `result`.
  void WriteDocument(TDocumentWork& work, const std::string& path, const TConversionInputs& inputs,
                     TDocumentOutcome& outcome, TConversionResult& result);
  // The one document of a run without an output folder.
  void ConvertToOneDocument(const TConversionInputs& inputs, TConversionResult& result);
  // One document per ticked row, in `inputs.EachFolder`.
  void ConvertToEachDocument(const TConversionInputs& inputs, TConversionResult& result);

  const imaging::TImageLibrary& library_;
  imaging::TMultiFrameImage images_;
  IConversionHost& host_;
  // One-based number of the row being converted.
  std::int32_t itemNumber_ = 0;
  // Ticked rows whose conversion has begun, the current one included.
  std::int32_t itemsStarted_ = 0;
  std::int32_t checkedCount_ = 0;
  // The output choices of the inputs (TConversionInputs::AsShown, KeepPalette,
  // Frames).
  bool asShown_ = false;
  bool keepPalette_ = false;
  TFrameChoices frames_;
  // The fonts captions are drawn with, read once for the whole run; null without
  // captions.
  std::unique_ptr<TCaptionFonts> captionFonts_;
};

}  // namespace tarnwell::jobs
