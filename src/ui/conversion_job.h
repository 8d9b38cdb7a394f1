// The conversion job as the window runs it: jobs::TConversionProcess on a job
// thread. It takes what it converts when it is made, on the UI thread at Start:
// a snapshot of the list's rows and ticks, the four texts, the options and the
// output path; it reads its frames through an image of its own. It reports to
// the window's status line and list without waiting (see TWindowJob); the frame
// error and save error boxes wait for the user.
//
// A stop confirmed while the document is being written reaches into the save
// too (the job is its own save monitor): the save is abandoned before its file
// replaces the output, so nothing is written and a file already there stays as
// it was.
//
// When the window watches the program's termination signals
// (TMainForm::SetTerminationSignals), the first signal stops the job as a
// confirmed Stop does, from the moment it comes, and the save names its temporary
// file to them, so that a second signal, which ends the program at once, removes it.
//
// Lifetime: created by the Start button and handed to the window's job runner;
// it frees itself when its thread ends. The view and the image library outlive
// it (the window stops and waits for it before it goes).
#pragma once

#include "ui/window_job.h"

#include "imaging/image_library.h"
#include "jobs/conversion_host.h"
#include "pdf/file_save.h"
#include "platform/termination_signals.h"

#include <atomic>

namespace tarnwell::ui {

// The error box of a save that failed: the fixed text, and beneath it, after an
// empty line, why: the system's text for the failing call ("No such file or
// directory", "No space left on device"), or the save's own reason when no call
// failed ("No page was converted.").
[[nodiscard]] QString SaveErrorText(const jobs::TSaveFailure& failure);

class TConversionJob final : public TWindowJob, private jobs::IConversionHost, private pdf::ISaveMonitor {
 public:
  // UI thread. `inputs` are what it converts, as the window holds them now;
  // `showPreviews` whether each row is previewed as it is converted, to start with
  // (SetShowPreviews() follows the check box); `termination` the program's
  // termination signals, or null.
  TConversionJob(IJobView& view, TReportPacing pacing, const imaging::TImageLibrary& library,
                 jobs::TConversionInputs inputs, bool showPreviews, platform::TTerminationSignals* termination);

  // UI thread: the show-previews check box was ticked or unticked.
  void SetShowPreviews(bool show) { previews_ = show; }

 protected:
  void Work() override;

 private:
  // jobs::IConversionHost, called on the job's thread.
  jobs::TConversionInputs ReadInputs() override { return inputs_; }
  bool ShowPreviewsDuringConversion() override { return previews_.load(); }
  void UpdatePreviewHint() override;
  void EnterBusyState() override;
  void SelectCurrentRow(int itemNumber) override;
  void ShowPageStatus(const jobs::TPageStatus& status) override;
  void ShowFrameError(const std::string& message) override;
  void ShowWritingStatus() override;
  void ShowSaveError(const jobs::TSaveFailure& failure) override;
  void LeaveBusyState() override;
  void OpenWithShell(const std::string& path) override;
  bool StopRequested() override;
  pdf::ISaveMonitor* SaveMonitor() override { return this; }

  // pdf::ISaveMonitor, called on this job's thread while the document is saved.
  // For the program's tests, the first poll waits at the FIFO that
  // TARNWELL_WINDOW_TEST_SAVE_GATE names, if any (platform::PassTestGate): the
  // temporary file exists by then.
  bool CancelRequested() override;
  void TemporaryFileNamed(const std::string& path) override;
  void TemporaryFileGone() override;

  const imaging::TImageLibrary& library_;
  jobs::TConversionInputs inputs_;
  // The window's, or null; lives longer than any job.
  platform::TTerminationSignals* const signals_;
  bool polled_ = false;
  // The show-previews check box, which stays usable during the job; kept up to
  // date from the UI thread.
  std::atomic<bool> previews_;
};

}  // namespace tarnwell::ui
