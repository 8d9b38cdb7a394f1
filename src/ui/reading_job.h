// The loading job as the window runs it: jobs::TReadingImagesProcess on a job
// thread over its own copy of the gathered paths, reading each file through an
// image of its own. Each file read becomes one ticked row of the image list; the
// rows, the file statuses and the busy state reach the window without the job
// waiting (see TWindowJob), so rows arrive in batches at the screen's pace.
//
// Lifetime: created by the window and handed to its job runner; it frees itself
// when its thread ends. The view and the image library outlive it.
#pragma once

#include "ui/window_job.h"

#include "imaging/image_library.h"
#include "jobs/reading_process.h"

#include <string>
#include <vector>

namespace tarnwell::ui {

class TReadingJob final : public TWindowJob, private jobs::IReadingHost {
 public:
  // `fileList`: file system paths, in the order they are read.
  TReadingJob(IJobView& view, TReportPacing pacing, const imaging::TImageLibrary& library,
              std::vector<std::string> fileList);

 protected:
  void Work() override;

 private:
  // jobs::IReadingHost, called on the job's thread.
  void EnterBusyState() override;
  void ShowFileStatus(const jobs::TFileStatus& status) override;
  void AddImageRow(const jobs::TImageRowInfo& row) override;
  void LeaveBusyState() override;
  void UpdatePreviewHint() override;
  bool StopRequested() override { return isInterruptionRequested(); }

  const imaging::TImageLibrary& library_;
  std::vector<std::string> fileList_;
};

}  // namespace tarnwell::ui
