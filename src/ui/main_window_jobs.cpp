// TMainForm: hosting the conversion and loading jobs — starting them one at a
// time, the busy states they enter and leave, the status label they fill, what
// happens when a job ends, and closing the window while one runs.
#include "ui/main_window.h"

#include "ui/reading_job.h"
#include "ui/toolkit/fit_label.h"
#include "ui/toolkit/list_view.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/status_bar.h"

#include <QCloseEvent>
#include <QLabel>

#include <utility>

namespace tarnwell::ui {

void TMainForm::TrackJob(TJobThread* job) { jobs_.Track(job); }

bool TMainForm::StartJob(std::unique_ptr<TJobThread> job) {
  return jobs_.Start(std::move(job), [this](const QString& failure) { JobEnded(failure); });
}

bool TMainForm::JobRunning() const { return jobs_.Running(); }

bool TMainForm::StartReading(std::vector<std::string> paths) {
  return StartJob(std::make_unique<TReadingJob>(*this, std::move(paths)));
}

void TMainForm::EnterJobState(TBusyKind kind) {
  EnterBusyState(kind);
  if (kind == TBusyKind::Reading) {
    sListViewImages->setUpdatesEnabled(false);
  }
  jobState_ = kind;
}

void TMainForm::LeaveJobState(TBusyKind kind) {
  jobState_.reset();
  if (kind == TBusyKind::Reading) {
    sListViewImages->setUpdatesEnabled(true);
  }
  LeaveBusyState(kind);
}

// Measured from where the label stands to the panel's right edge: the label's
// place is fixed while the processing label's width follows the font, so the
// panel's width less that width can reach under the next panel.
int TMainForm::StatusLabelRoom() const {
  return sStatusBar1->PanelRect(2).right() + 1 - sLabelFXCurrentImage->x();
}

void TMainForm::FitStatusLabel(int available) { FitLabelToWidth(*sLabelFXCurrentImage, available); }

void TMainForm::JobEnded(const QString& failure) {
  // A job that failed may not have got as far as leaving its busy state; the
  // window is idle again before it says why.
  if (jobState_) {
    LeaveJobState(*jobState_);
  }
  IsConverting = false;
  IsReading = false;
  if (!failure.isEmpty()) {
    ShowMessage(this, TMessageKind::Error, TButtons::Ok, failure);
  }
  if (closeWhenJobEnds_) {
    closeWhenJobEnds_ = false;
    close();
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The window closes only once no job runs: it stops a running job (after
  // asking, for a conversion) and closes when the job's thread has ended.
  if (jobs_.Running() && !closeWhenJobEnds_ && IsConverting &&
      ShowMessage(this, TMessageKind::Confirmation, TButtons::YesNo,
                  QStringLiteral("Are you sure you want to cancel the conversion?")) != TAnswer::Yes) {
    event->ignore();
    return;
  }
  // The question may have taken long enough for the job to end meanwhile.
  if (jobs_.Running()) {
    event->ignore();
    if (!closeWhenJobEnds_) {
      closeWhenJobEnds_ = true;
      jobs_.Terminate();
    }
    return;
  }
  QMainWindow::closeEvent(event);
}

}  // namespace tarnwell::ui
