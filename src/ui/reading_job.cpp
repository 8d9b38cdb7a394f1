#include "ui/reading_job.h"

#include "ui/text_encoding.h"
#include "ui/main_window.h"
#include "ui/image_list_model.h"
#include "ui/image_list_part.h"
#include "ui/status_line.h"


#include <utility>

namespace tarnwell::ui {

TReadingJob::TReadingJob(TMainForm& form, std::vector<std::string> fileList)
    : form_(form), fileList_(std::move(fileList)) {}

void TReadingJob::Execute() {
  form_.IsReading = true;
  jobs::TReadingImagesProcess process(form_.ImageLibrary(), *this, std::move(fileList_));
  try {
    process.Execute();
  } catch (...) {
    form_.IsReading = false;
    throw;
  }
  form_.IsReading = false;
}

void TReadingJob::EnterBusyState() {
  Synchronize([this] { form_.EnterJobState(TBusyKind::Reading); });
}

void TReadingJob::ShowFileStatus(const jobs::TFileStatus& status) {
  Synchronize([this, &status] {
    form_.StatusLine().ShowFileStatus(PathText(status.Path), status.Progress);
  });
}

void TReadingJob::AddImageRow(const jobs::TImageRowInfo& row) {
  Synchronize([this, &row] {
    std::vector<TImageRow> rows;
    rows.push_back({row, true});
    form_.ImageList().Model().Append(std::move(rows));
    form_.StatusLine().ShowRowAdded();
  });
}

void TReadingJob::LeaveBusyState() {
  Synchronize([this] { form_.LeaveJobState(TBusyKind::Reading); });
}

void TReadingJob::UpdatePreviewHint() {
  Synchronize([this] { form_.UpdatePreviewHint(); });
}

bool TReadingJob::StopRequested() { return Terminated(); }

}  // namespace tarnwell::ui
