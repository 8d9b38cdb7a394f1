// The conversion job as the window runs it: jobs::TConversionProcess on a job
// thread, every call it makes to its host run on the UI thread while the job
// waits (Synchronize). The job reads the list, the four texts and the options
// once at its start, and reports to the window's status bar, list and message
// boxes.
//
// A stop confirmed while the document is being written reaches into the save
// too (the job is its own save monitor): the save is abandoned before its file
// replaces the output, so nothing is written and a file already there stays as
// it was.
//
// Lifetime: created by the Start button and handed to TMainForm::StartJob();
// it frees itself when its thread ends. The window outlives it (the window
// stops and waits for it before it goes).
#pragma once

#include "ui/toolkit/job_thread.h"

#include "jobs/conversion_host.h"
#include "pdf/file_save.h"

namespace tarnwell::ui {

class TMainForm;

class TConversionJob final : public TJobThread, private jobs::IConversionHost, private pdf::ISaveMonitor {
 public:
  explicit TConversionJob(TMainForm& form);

 protected:
  void Execute() override;

 private:
  // jobs::IConversionHost: each runs its work on the UI thread.
  jobs::TConversionInputs ReadInputs() override;
  bool ShowPreviewsDuringConversion() override;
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

  // pdf::ISaveMonitor, polled on this job's thread while the document is saved.
  bool CancelRequested() override;

  TMainForm& form_;
};

}  // namespace tarnwell::ui
