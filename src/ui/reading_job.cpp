#include "ui/reading_job.h"

#include "ui/text_encoding.h"
#include "ui/main_window.h"
#include "ui/image_list_model.h"

#include <QLabel>
#include <QProgressBar>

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
    QLabel& label = *form_.sLabelFXCurrentImage;
    const int available = form_.StatusLabelRoom();
    form_.sGaugeProcess->setTextVisible(true);
    form_.sGaugeProcess->setValue(status.Progress);
    label.hide();
    label.setText(PathText(status.Path));
    form_.FitStatusLabel(available);
    label.show();
  });
}

void TReadingJob::AddImageRow(const jobs::TImageRowInfo& row) {
  Synchronize([this, &row] {
    std::vector<TImageRow> rows;
    rows.push_back({row, true});
    form_.ImageListModel->Append(std::move(rows));
    form_.sGaugeProcess->setTextVisible(false);
    form_.sGaugeProcess->setValue(0);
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
