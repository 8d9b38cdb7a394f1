// TMainForm: the jobs the window hosts — the three ways GIF files come into the
// list (the Add image dialog, the Add folder picker, drops), Start and Stop with
// their checks and questions, starting one job at a time, the busy states the
// jobs enter and leave, what happens when a job ends, and closing the window
// while one runs.
#include "ui/main_window.h"

#include "ui/conversion_job.h"
#include "ui/document_part.h"
#include "ui/image_list_model.h"
#include "ui/image_list_part.h"
#include "ui/reading_job.h"
#include "ui/text_encoding.h"
#include "ui/toolkit/message_box.h"

#include "jobs/image_gathering.h"
#include "jobs/job_texts.h"

#include <QCloseEvent>
#include <QFileInfo>

#include <utility>

namespace tarnwell::ui {

namespace {

void Warn(QWidget* parent, const QString& text) { ShowMessage(parent, TMessageKind::Warning, TButtons::Ok, text); }

}  // namespace

void TMainForm::TrackJob(TJobThread* job) { jobs_.Track(job); }

bool TMainForm::StartJob(std::unique_ptr<TJobThread> job, TBusyKind kind) {
  return jobs_.Start(std::move(job), kind,
                     [this](const QString& failure, bool busyShown) { JobEnded(failure, busyShown); });
}

bool TMainForm::StartReading(std::vector<std::string> paths) {
  return StartJob(std::make_unique<TReadingJob>(*this, std::move(paths)), TBusyKind::Reading);
}

// ---- Gathering GIF files ----

void TMainForm::sBitBtnAddImageClick() {
  if (JobRunning()) {
    return;
  }
  if (const std::optional<QStringList> files = sOpenDialogAddImage.Execute(this)) {
    StartReading(PathBytes(*files));
  }
}

void TMainForm::sBitBtnAddFolderClick() {
  if (JobRunning()) {
    return;
  }
  const std::optional<QString> folder = sPathDialogAddFolder.Execute(this);
  if (!folder) {
    return;
  }
  std::vector<std::string> found = jobs::FindGifFilesInFolder(PathBytes(*folder));
  if (found.empty()) {
    Warn(this, QString::fromLatin1(jobs::kNoGifFoundText));
    return;
  }
  StartReading(std::move(found));
}

void TMainForm::HandleDroppedFiles(const QStringList& paths) {
  if (JobRunning()) {
    return;
  }
  raise();
  activateWindow();
  jobs::TGatheredPaths gathered = jobs::GatherImagePaths(PathBytes(paths));
  if (gathered.Files.empty()) {
    Warn(this, QString::fromLatin1(jobs::kNoGifFoundText));
    return;
  }
  StartReading(std::move(gathered.Files));
}

// ---- Start and Stop ----

void TMainForm::sBitBtnStartClick() {
  if (IsConverting()) {
    // Only Yes stops; the job finishes the row it is on and writes nothing.
    if (ShowMessage(this, TMessageKind::Confirmation, TButtons::YesNo,
                    QStringLiteral("Are you sure you want to cancel the conversion?")) == TAnswer::Yes) {
      jobs_.Terminate();
    }
    return;
  }
  if (IsReading()) {
    jobs_.Terminate();
    return;
  }
  if (JobRunning()) {
    return;  // a job is ending: nothing starts until its thread has finished
  }
  const TImageListModel& rows = imageList_->Model();
  if (rows.Count() == 0) {
    Warn(this, QStringLiteral("Add some images to the conversion!"));
    return;
  }
  if (rows.TickedCount() == 0) {
    Warn(this, QStringLiteral("Please select at least one image from the list!"));
    return;
  }
  const QString output = document_->OutputPath();
  if (output.isEmpty()) {
    Warn(this, QStringLiteral("Please set the output PDF!"));
    return;
  }
  if (QFileInfo::exists(output)) {
    // Yes or the close box go on; only No (and Escape) end here.
    const TMessageRequest question(this, TMessageKind::Confirmation, TButtons::YesNo,
                                   output + QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                                   TPlacement::CenterOnMainWindow, TAnswer::Yes);
    if (ShowMessage(question) == TAnswer::No) {
      return;
    }
  }
  UpdatePreviewHint();
  StartJob(std::make_unique<TConversionJob>(*this), TBusyKind::Conversion);
}

// ---- The busy states of the jobs ----

void TMainForm::EnterJobState(TBusyKind kind) {
  jobs_.BusyShown();
  EnterBusyState(kind);
}

void TMainForm::LeaveJobState(TBusyKind kind) {
  jobs_.BusyLeft();
  LeaveBusyState(kind);
}

void TMainForm::JobEnded(const QString& failure, bool busyShown) {
  // A job that failed may not have got as far as leaving its busy state; the
  // window is idle again before it says why.
  if (busyShown) {
    LeaveBusyState(jobs_.Kind());
  }
  UpdatePreviewHint();
  if (!failure.isEmpty()) {
    ShowMessage(this, TMessageKind::Error, TButtons::Ok, failure);
  }
  if (closeWhenJobEnds_) {
    closeWhenJobEnds_ = false;
    close();
  }
}

void TMainForm::StopConversionAndClose() {
  if (!jobs_.Running()) {
    close();
    return;
  }
  closeWhenJobEnds_ = true;
  jobs_.Terminate();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The window closes only once no job runs: it stops a running job (after
  // asking, for a conversion) and closes when the job's thread has ended.
  if (jobs_.Running() && !closeWhenJobEnds_ && IsConverting() &&
      ShowMessage(this, TMessageKind::Confirmation, TButtons::YesNo,
                  QStringLiteral("Are you sure you want to cancel the conversion?")) != TAnswer::Yes) {
    event->ignore();
    return;
  }
  // The question may have taken long enough for the job to end meanwhile.
  if (jobs_.Running()) {
    event->ignore();
    if (!closeWhenJobEnds_) {
      StopConversionAndClose();
    }
    return;
  }
  QMainWindow::closeEvent(event);
}

void TMainForm::ExitClick() { close(); }

}  // namespace tarnwell::ui
