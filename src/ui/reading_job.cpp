#include "ui/reading_job.h"

#include "ui/text_encoding.h"
#include "ui/main_window.h"
#include "ui/toolkit/list_view.h"

#include "jobs/job_texts.h"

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
    form_.sListViewImages->AddRow(
        PathText(row.Path),
        {QString::number(row.Frames), QStringLiteral("%1 x %2").arg(row.Width).arg(row.Height),
         row.Size ? QString::fromStdString(jobs::FileSizeText(*row.Size)) : QString()});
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
