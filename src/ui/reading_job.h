// The loading job as the window runs it: jobs::TReadingImagesProcess on a job
// thread over its own copy of the gathered paths, reading each file through an
// image of its own. Each file read becomes one ticked row of the image list; the
// rows, the file statuses and the busy state reach the window without the job
// waiting (see TWindowJob), so rows arrive in batches at the screen's pace.
//
// Lifetime: created by TMainForm::StartReading() and handed to StartJob(); it
// frees itself when its thread ends. The window outlives it.
#pragma once

#include "ui/window_job.h"

#include "jobs/reading_process.h"

#include <string>
#include <vector>

namespace tarnwell::ui {

class TReadingJob final : public TWindowJob, private jobs::IReadingHost {
 public:
  // `fileList`: file system paths, in the order they are read.
  TReadingJob(TMainForm& form, std::vector<std::string> fileList);

 protected:
  void Execute() override;

 private:
  // jobs::IReadingHost, called on the job's thread.
  void EnterBusyState() override;
  void ShowFileStatus(const jobs::TFileStatus& status) override;
  void AddImageRow(const jobs::TImageRowInfo& row) override;
  void LeaveBusyState() override;
  void UpdatePreviewHint() override;
  bool StopRequested() override { return Terminated(); }

  std::vector<std::string> fileList_;
};

}  // namespace tarnwell::ui
