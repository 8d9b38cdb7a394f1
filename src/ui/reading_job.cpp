#include "ui/reading_job.h"

#include "ui/main_window.h"
#include "ui/status_line.h"
#include "ui/text_encoding.h"

#include <utility>

namespace tarnwell::ui {

TReadingJob::TReadingJob(TMainForm& form, std::vector<std::string> fileList)
    : TWindowJob(form), fileList_(std::move(fileList)) {}

void TReadingJob::Execute() {
  jobs::TReadingImagesProcess process(form_.ImageLibrary(), *this, std::move(fileList_));
  process.Execute();
}

void TReadingJob::EnterBusyState() {
  Report(TReport::BusyState, [this] { form_.EnterJobState(TBusyKind::Reading); });
}

void TReadingJob::ShowFileStatus(const jobs::TFileStatus& status) {
  Report(TReport::Status, [this, path = PathText(status.Path), progress = status.Progress] {
    form_.StatusLine().ShowFileStatus(path, progress);
  });
}

void TReadingJob::AddImageRow(const jobs::TImageRowInfo& row) { ReportRow(row); }

void TReadingJob::LeaveBusyState() {
  Report(TReport::BusyState, [this] { form_.LeaveJobState(TBusyKind::Reading); });
}

void TReadingJob::UpdatePreviewHint() {
  Report(TReport::PreviewHint, [this] { form_.UpdatePreviewHint(); });
}

}  // namespace tarnwell::ui
