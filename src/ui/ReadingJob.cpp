/*
 * Runs the reading of image files for the main form on a job thread. Execute hands the form's
 * image store, this job as host and the file list to jobs::TReadingImagesProcess, which calls back
 * into the other methods as it goes. The methods that touch widgets or the form's state go through
 * Synchronize; SetReading and StopRequested do not. While a file is read the gauge shows its
 * progress with text, and each added row empties the gauge again.
 */
#include "ui/ReadingJob.h"

#include "ui/JobTexts.h"
#include "ui/MainWindow.h"
#include "ui/toolkit/ListView.h"

#include <QLabel>
#include <QProgressBar>

#include <utility>

namespace tarnwell::ui {

TReadingJob::TReadingJob(TMainForm& form, std::vector<std::string> fileList)
    : form_(form), fileList_(std::move(fileList)) {}

void TReadingJob::Execute() {
  // The list is moved into the process, so after this call the job's own list is empty.
  jobs::TReadingImagesProcess process(form_.Images(), *this, std::move(fileList_));
  process.Execute();
}

// Sets the form's flag directly from the job's thread, not through Synchronize.
void TReadingJob::SetReading(bool reading) { form_.IsReading = reading; }

void TReadingJob::EnterBusyState() {
  Synchronize([this] { form_.EnterJobState(TBusyKind::Reading); });
}

void TReadingJob::ShowFileStatus(const jobs::TFileStatus& status) {
  Synchronize([this, &status] {
    QLabel& label = *form_.sLabelFXCurrentImage;
    // The room is measured before the label's text changes.
    const int available = form_.StatusLabelRoom();
    form_.sGaugeProcess->setTextVisible(true);
    form_.sGaugeProcess->setValue(status.Progress);
    // Hidden while the full path is set and then fitted, and shown only once it fits.
    label.hide();
    label.setText(PathText(status.Path));
    form_.FitStatusLabel(available);
    label.show();
  });
}

void TReadingJob::AddImageRow(const jobs::TImageRowInfo& row) {
  Synchronize([this, &row] {
    form_.sListViewImages->AddRow(PathText(row.Caption), {QString::fromStdString(row.Frames),
                                                          QString::fromStdString(row.Dimensions),
                                                          QString::fromStdString(row.Size)});
    // Once a row is added, the gauge is emptied and its text hidden until the next file's status.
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

// Stopping is the thread's own Terminated flag.
bool TReadingJob::StopRequested() { return Terminated(); }

}  // namespace tarnwell::ui
