// The loading job as the window runs it: jobs::TReadingImagesProcess on a job
// thread over its own copy of the gathered paths, every call it makes to its
// host run on the UI thread while the job waits (Synchronize). Each file read
// becomes one ticked row of the image list.
//
// Lifetime: created by TMainForm::StartReading() and handed to StartJob(); it
// frees itself when its thread ends. The window outlives it.
#pragma once

#include "ui/toolkit/job_thread.h"

#include "jobs/reading_process.h"

#include <string>
#include <vector>

namespace tarnwell::ui {

class TMainForm;

class TReadingJob final : public TJobThread, private jobs::IReadingHost {
 public:
  // `fileList`: file system paths, in the order they are read.
  TReadingJob(TMainForm& form, std::vector<std::string> fileList);

 protected:
  void Execute() override;

 private:
  // jobs::IReadingHost: each runs its work on the UI thread.
  void EnterBusyState() override;
  void ShowFileStatus(const jobs::TFileStatus& status) override;
  void AddImageRow(const jobs::TImageRowInfo& row) override;
  void LeaveBusyState() override;
  void UpdatePreviewHint() override;
  bool StopRequested() override;

  TMainForm& form_;
  std::vector<std::string> fileList_;
};

}  // namespace tarnwell::ui
