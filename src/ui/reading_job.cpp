/*
 * Connects the reading process to the window. Work runs jobs::TReadingImagesProcess on the job
 * thread with this object as its host. Each host callback wraps the matching IJobView call in
 * Report or ReportRow, tagged with its report kind, so the view is updated from the window's side.
 */
#include "ui/reading_job.h"

#include "ui/job_view.h"
#include "ui/text_encoding.h"

#include <utility>

namespace tarnwell::ui {

TReadingJob::TReadingJob(IJobView& view, TReportPacing pacing, const imaging::TImageLibrary& library,
                         std::vector<std::string> fileList)
    : TWindowJob(view, pacing), library_(library), fileList_(std::move(fileList)) {}

void TReadingJob::Work() {
  jobs::TReadingImagesProcess process(library_, *this, std::move(fileList_));
  process.Execute();
}

void TReadingJob::EnterBusyState() {
  Report(TReport::BusyState, [this] { view_.EnterJobState(TBusyKind::Reading); });
}

void TReadingJob::ShowFileStatus(const jobs::TFileStatus& status) {
  // The path is turned into text here and captured by value, so the report no longer refers to
  // status once this call returns.
  Report(TReport::Status, [this, path = PathText(status.Path), progress = status.Progress] {
    view_.ShowFileStatus(path, progress);
  });
}

void TReadingJob::AddImageRow(const jobs::TImageRowInfo& row) { ReportRow(row); }

void TReadingJob::LeaveBusyState() {
  Report(TReport::BusyState, [this] { view_.LeaveJobState(TBusyKind::Reading); });
}

void TReadingJob::UpdatePreviewHint() {
  Report(TReport::PreviewHint, [this] { view_.UpdatePreviewHint(); });
}

}  // namespace tarnwell::ui
