// The conversion job as the window runs it: jobs::TConversionProcess on a job
// thread, every call it makes to its host run on the UI thread while the job
// waits (Synchronize). The job reads the list, the four texts and the options
// once at its start, and reports to the window's status bar, list and message
// boxes.
//
// Lifetime: created by the Start button and handed to TMainForm::StartJob();
// it frees itself when its thread ends. The window outlives it (the window
// stops and waits for it before it goes).
#pragma once

#include "ui/toolkit/JobThread.h"

#include "jobs/conversion_host.h"

namespace tarnwell::ui {

class TMainForm;

class TConversionJob final : public TJobThread, private jobs::IConversionHost {
 public:
  explicit TConversionJob(TMainForm& form);

 protected:
  void Execute() override;

 private:
  // jobs::IConversionHost: each runs its work on the UI thread.
  jobs::TConversionInputs ReadInputs() override;
  bool ShowPreviewsDuringConversion() override;
  void SetConverting(bool converting) override;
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

  TMainForm& form_;
};

}  // namespace tarnwell::ui
