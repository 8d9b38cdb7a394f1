// TMainForm: the jobs the window hosts — the three ways GIF files come into the
// list (the Add image dialog, the Add folder picker, drops), Start and Stop with
// their checks and questions, starting one job at a time, the busy states the
// jobs enter and leave, what they report, what happens when a job ends, and
// closing the window while one runs.
#include "ui/conversion_job.h"
#include "ui/document_part.h"
#include "ui/image_list_model.h"
#include "ui/image_list_part.h"
#include "ui/main_form_private.h"
#include "ui/preview_part.h"
#include "ui/reading_job.h"
#include "ui/status_line.h"
#include "ui/text_encoding.h"
#include "ui/toolkit/message_box.h"

#include "jobs/image_gathering.h"
#include "jobs/job_texts.h"

#include <QFileInfo>

#include <utility>

namespace tarnwell::ui {

namespace {

const QString kCancelQuestion = QStringLiteral("Are you sure you want to cancel the conversion?");

void Warn(QWidget* parent, const QString& text) { ShowMessage(parent, TMessageKind::Warning, TButtons::Ok, text); }

}  // namespace

bool TMainFormPrivate::StartJob(std::unique_ptr<TJobThread> job, TBusyKind kind) {
  return jobs_.Start(std::move(job), kind,
                     [this](const QString& failure, bool busyShown) { OnJobEnded(failure, busyShown); });
}

bool TMainFormPrivate::StartReading(std::vector<std::string> paths) {
  return StartJob(MakeReadingJob(std::move(paths)), TBusyKind::Reading);
}

// ---- Gathering GIF files ----

void TMainFormPrivate::OnAddImageClicked() {
  if (JobRunning()) {
    return;
  }
  if (const std::optional<QStringList> files = addImageDialog_.Execute(&window_)) {
    StartReading(PathBytes(*files));
  }
}

void TMainFormPrivate::OnAddFolderClicked() {
  if (JobRunning()) {
    return;
  }
  const std::optional<QString> folder = addFolderDialog_.Execute(&window_);
  if (!folder) {
    return;
  }
  std::vector<std::string> found = jobs::FindGifFilesInFolder(PathBytes(*folder));
  if (found.empty()) {
    Warn(&window_, QString::fromLatin1(jobs::kNoGifFoundText));
    return;
  }
  StartReading(std::move(found));
}

void TMainFormPrivate::AddFilesAndFolders(const QStringList& paths) {
  if (JobRunning()) {
    return;
  }
  window_.raise();
  window_.activateWindow();
  jobs::TGatheredPaths gathered = jobs::GatherImagePaths(PathBytes(paths));
  if (gathered.Files.empty()) {
    Warn(&window_, QString::fromLatin1(jobs::kNoGifFoundText));
    return;
  }
  StartReading(std::move(gathered.Files));
}

// ---- Start and Stop ----

void TMainFormPrivate::OnStartClicked() {
  if (IsConverting()) {
    // Only Yes stops; the job finishes the row it is on and writes nothing.
    if (ShowMessage(&window_, TMessageKind::Confirmation, TButtons::YesNo, kCancelQuestion) == TAnswer::Yes) {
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
    Warn(&window_, QStringLiteral("Add some images to the conversion!"));
    return;
  }
  if (rows.TickedCount() == 0) {
    Warn(&window_, QStringLiteral("Please select at least one image from the list!"));
    return;
  }
  const QString output = document_->OutputPath();
  if (output.isEmpty()) {
    Warn(&window_, QStringLiteral("Please set the output PDF!"));
    return;
  }
  if (QFileInfo::exists(output)) {
    // Yes or the close box go on; only No (and Escape) end here.
    const TMessageRequest question(&window_, TMessageKind::Confirmation, TButtons::YesNo,
                                   output + QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                                   TPlacement::CenterOnMainWindow, TAnswer::Yes);
    if (ShowMessage(question) == TAnswer::No) {
      return;
    }
  }
  UpdatePreviewHint();
  StartJob(MakeConversionJob(), TBusyKind::Conversion);
}

std::unique_ptr<TConversionJob> TMainFormPrivate::MakeConversionJob() {
  // The job takes the list's rows and ticks, the texts, the choices and the
  // output path as they are now.
  jobs::TConversionInputs inputs;
  inputs.Rows = imageList_->Model().Snapshot();
  document_->TakeInputs(inputs);
  auto job = std::make_unique<TConversionJob>(*this, reportPacing_, *imageLibrary_, std::move(inputs),
                                              preview_->ShowPreviewsDuringConversion(), terminationSignals_);
  // The show-previews check box stays usable during the conversion.
  connect(preview_.get(), &TPreviewPart::ShowPreviewsDuringConversionChanged, job.get(),
          [job = job.get()](bool show) { job->SetShowPreviews(show); });
  return job;
}

std::unique_ptr<TReadingJob> TMainFormPrivate::MakeReadingJob(std::vector<std::string> paths) {
  return std::make_unique<TReadingJob>(*this, reportPacing_, *imageLibrary_, std::move(paths));
}

// ---- What the jobs report ----

void TMainFormPrivate::EnterJobState(TBusyKind kind) {
  jobs_.BusyShown();
  EnterBusyState(kind);
}

void TMainFormPrivate::LeaveJobState(TBusyKind kind) {
  jobs_.BusyLeft();
  LeaveBusyState(kind);
}

void TMainFormPrivate::HighlightRow(int row) {
  // A window that is going previews nothing more (a file it cannot show would
  // bring a box).
  if (!jobs_.ShuttingDown()) {
    imageList_->HighlightRow(row);
  }
}

void TMainFormPrivate::ShowPageStatus(const QString& text, int progress) { statusLine_->ShowPageStatus(text, progress); }

void TMainFormPrivate::ShowFileStatus(const QString& path, int progress) { statusLine_->ShowFileStatus(path, progress); }

void TMainFormPrivate::ShowWritingStatus() { statusLine_->ShowWritingStatus(); }

void TMainFormPrivate::AppendRows(std::vector<jobs::TImageRowInfo> rows) {
  std::vector<TImageRow> listed;
  listed.reserve(rows.size());
  for (jobs::TImageRowInfo& row : rows) {
    listed.push_back({std::move(row), true});
  }
  imageList_->Model().Append(std::move(listed));
  // The gauge drops back for the rows.
  statusLine_->ShowRowAdded();
}

void TMainFormPrivate::ShowError(const QString& text, TPlacement placement) {
  // A window that is going shows no more boxes.
  if (!jobs_.ShuttingDown()) {
    ShowMessage(&window_, TMessageKind::Error, TButtons::Ok, text, placement);
  }
}

void TMainFormPrivate::OnJobEnded(const QString& failure, bool busyShown) {
  // A job that failed may not have got as far as leaving its busy state; the
  // window is idle again before it says why.
  if (busyShown) {
    LeaveBusyState(jobs_.Kind());
  }
  UpdatePreviewHint();
  if (!failure.isEmpty()) {
    ShowMessage(&window_, TMessageKind::Error, TButtons::Ok, failure);
  }
  if (closeWhenJobEnds_) {
    closeWhenJobEnds_ = false;
    window_.close();
  }
}

// ---- Closing ----

void TMainFormPrivate::StopConversionAndClose() {
  if (!jobs_.Running()) {
    window_.close();
    return;
  }
  closeWhenJobEnds_ = true;
  jobs_.Terminate();
}

bool TMainFormPrivate::MayClose() {
  // The window closes only once no job runs: it stops a running job (after
  // asking, for a conversion) and closes when the job's thread has ended.
  if (jobs_.Running() && !closeWhenJobEnds_ && IsConverting() &&
      ShowMessage(&window_, TMessageKind::Confirmation, TButtons::YesNo, kCancelQuestion) != TAnswer::Yes) {
    return false;
  }
  // The question may have taken long enough for the job to end meanwhile.
  if (jobs_.Running()) {
    if (!closeWhenJobEnds_) {
      StopConversionAndClose();
    }
    return false;
  }
  return true;
}

}  // namespace tarnwell::ui
