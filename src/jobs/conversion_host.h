// What the conversion job needs from whoever runs it: its inputs, and the places it
// reports to. The window implements it with calls that run on its UI thread while the
// job waits; the command-line converter implements it directly on the console.
#pragma once

#include <string>
#include <vector>

#include "jobs/date_policy.h"
#include "jobs/frame_choices.h"
#include "jobs/page_layout.h"
#include "jobs/verification.h"

namespace tarnwell::pdf {
class ISaveMonitor;
}

namespace tarnwell::jobs {

// One row of the image list as the conversion job sees it.
struct TImageListRow {
  std::string Path;     // the row's caption: the GIF file's full path
  bool Ticked = false;  // the row takes part in the conversion
};

// Everything the job reads once, at its start.
struct TConversionInputs {
  std::vector<TImageListRow> Rows;  // in list order
  std::string Title;                // the four information texts, as typed
  std::string Author;
  std::string Subject;
  std::string Keywords;
  bool Thumbnails = false;  // the document opens with its thumbnails pane
  bool OpenAfter = false;   // open the written file with the desktop's viewer
  std::string OutputPath;
  // "Frames as shown": each page of a GIF file has the animation's logical screen
  // size and shows the frame as a viewer shows it, drawn at its offset over what
  // the frames before it left (see imaging::TAnimationCanvas); transparent pixels
  // stay transparent in the PDF. Off: every frame as stored, its own size.
  bool AsShown = false;
  // "Keep palette": a page of at most 256 colours is written as an indexed image
  // over its own colours (the same pixels, a smaller file); others stay RGB, and so
  // does a page that would come out larger indexed.
  bool KeepPalette = false;
  // "PDF/A (for archiving)": the document is PDF/A-1b (pdf/pdfa.h). Inputs it
  // cannot hold are refused before any frame is converted (ArchiveRefusal).
  bool PdfA = false;
  // Where frames go on pages: the default is every page exactly its frame's size.
  // A layout with a problem (LayoutProblem) is refused by the job before it starts.
  TPageLayout Layout;
  // Which frames of each file become pages, and how the pages play
  // (TFrameChoices::Problem() must be empty). The default: every frame, no
  // slideshow.
  TFrameChoices Frames;
  // The documents' creation and modification dates.
  TDatePolicy Dates;
  // "One PDF per GIF": empty for one document at OutputPath; else the folder (it
  // must exist) in which each ticked row's frames become a document of their own,
  // named by EachDocumentPaths over the ticked rows in list order. OutputPath is
  // not used then.
  std::string EachFolder;
  // Read every written file back and compare each page with its frame
  // (VerifyWrittenFile).
  bool Verify = false;
};

// The status of the frame about to be converted.
struct TPageStatus {
  std::string Caption;  // the row's caption (the file's path)
  int ItemNumber = 0;   // one-based number of the row
  int FrameIndex = 0;   // zero-based frame index
  int FrameCount = 0;   // frames of the open file
  int Progress = 0;     // percent of the ticked rows begun, this one included

  // The status line: the caption, and for a file of more than one frame
  // " - Page " i + 1 " of " n.
  std::string Text() const;
};

// Why the document could not be saved, for hosts that explain it.
struct TSaveFailure {
  std::string OutputPath;
  int PageCount = 0;  // pages the document had; 0 means no frame became a page
  // The reason in one line, as the save met it ("cannot write /tmp/out.pdf: No space
  // left on device"; "no page was converted" when PageCount is 0).
  std::string Reason;
  // errno of the call that failed; 0 when no system call failed.
  int Errno = 0;
};

// The conversion job's view of its runner. Every call comes from the job's thread.
// The job reads its frames through an image of its own, so nothing a host does with
// other images changes what it converts. Exceptions a host throws end the job: the
// busy state is still left (LeaveBusyState, UpdatePreviewHint) and the exception then
// reaches the job's caller.
class IConversionHost {
 public:
  virtual ~IConversionHost() = default;

  // The job's inputs, read once at its start (before the busy state is entered).
  virtual TConversionInputs ReadInputs() = 0;
  // Whether each row should be selected (and so previewed) while it is converted.
  // Asked before every row, as the option may change while the job runs.
  virtual bool ShowPreviewsDuringConversion() = 0;
  virtual void UpdatePreviewHint() = 0;
  virtual void EnterBusyState() = 0;
  // Selects the one-based row `itemNumber` of the list.
  virtual void SelectCurrentRow(int itemNumber) = 0;
  virtual void ShowPageStatus(const TPageStatus& status) = 0;
  // A frame failed to become a page, a frame's data ends early (its page was made
  // as decoded), or a GIF file breaks off before its end (after the frames before
  // the damage became pages). The message names the frame or the file; the job goes
  // on.
  virtual void ShowFrameError(const std::string& message) = 0;
  // Something the user should know about a run that still does what was asked,
  // said once: frames reaching past their page with the fit "none", a file whose
  // frames some items of the frame list do not reach (FramesPastTheEndText), a
  // file of which the frames chosen select nothing when each file has a document
  // of its own. By default shown as ShowFrameError shows its messages.
  virtual void ShowNotice(const std::string& message) { ShowFrameError(message); }
  // Shows kWritingStatusText.
  virtual void ShowWritingStatus() = 0;
  // The document could not be saved: shows kSaveErrorText (a host may add the reason).
  virtual void ShowSaveError(const TSaveFailure& failure) = 0;
  virtual void LeaveBusyState() = 0;
  // Opens the written file with the desktop's viewer.
  virtual void OpenWithShell(const std::string& path) = 0;
  // True once a stop was requested (and from then on). Polled before each row and
  // each frame and before writing, and while the rows of a large page are read:
  // then also on the threads that deflate the document's images, so unlike the
  // other calls it may come from any thread, at any time during the job.
  virtual bool StopRequested() = 0;
  // A host that lets a stop reach into the save returns a monitor here (asked once,
  // as the save starts; it must outlive the save). Its cancel ends the run as a
  // stop: nothing is written, an existing file stays, no save error is shown. The
  // default, none, lets a save that has begun run to its end.
  virtual pdf::ISaveMonitor* SaveMonitor() { return nullptr; }

  // The calls below have defaults that do nothing, for hosts that show no more.
  // A document of `pageCount` pages was written to `path` (before it is verified).
  virtual void ShowDocumentWritten(const std::string& path, int pageCount) {
    (void)path;
    (void)pageCount;
  }
  // The written file at `path` is about to be read back (TConversionInputs::Verify).
  virtual void ShowVerifyingStatus(const std::string& path) { (void)path; }
  // What reading it back found: result.Text, for the status line.
  virtual void ShowVerifyResult(const std::string& path, const TVerifyResult& result) {
    (void)path;
    (void)result;
  }
};

}  // namespace tarnwell::jobs
