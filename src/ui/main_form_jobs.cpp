// TMainForm: the jobs the window hosts — the three ways GIF files come into the
// list (the Add image dialog, the Add folder picker, drops), Start and Stop with
// their checks and questions, starting one job at a time, the busy states the
// jobs enter and leave, what they report, what happens when a job ends, and
// closing the window while one runs.
#include "ui/conversion_job.h"
#include "ui/document_part.h"
#include "ui/image_list_model.h"
#include "ui/image_list_part.h"
#include "ui/frames_part.h"
#include "ui/main_form_private.h"
#include "ui/pages_part.h"
#include "ui/preview_part.h"
#include "ui/reading_job.h"
#include "ui/status_line.h"
#include "ui/text_encoding.h"
#include "ui/toolkit/message_box.h"

#include "jobs/archive_refusal.h"
#include "jobs/captions.h"
#include "jobs/date_policy.h"
#include "jobs/each_output.h"
#include "jobs/image_gathering.h"
#include "jobs/job_texts.h"
#include "platform/environment.h"

#include <QFileInfo>

#include <optional>
#include <string>
#include <utility>

namespace tarnwell::ui {

namespace {

const QString kCancelQuestion = QStringLiteral("Are you sure you want to cancel the conversion?");
// The files a question or a box names one by one; the rest are counted.
constexpr int kNamedAtMost = 10;

void Warn(QWidget* parent, const QString& text) { ShowMessage(parent, TMessageKind::Warning, TButtons::Ok, text); }

// `lines`, one a line, the first kNamedAtMost of them and a count of the rest.
QString Listed(const QStringList& lines) {
  QStringList shown = lines.mid(0, kNamedAtMost);
  if (lines.size() > kNamedAtMost) {
    shown << QStringLiteral("... and %1 more").arg(lines.size() - kNamedAtMost);
  }
  return shown.join(QStringLiteral("\r\n"));
}

// The paths the conversion of `inputs` writes: its output file, or with One PDF
// per GIF a file in the folder for each ticked row.
std::vector<std::string> TargetsOf(const jobs::TConversionInputs& inputs) {
  if (inputs.EachFolder.empty()) {
    return {inputs.OutputPath};
  }
  std::vector<std::string> gifs;
  for (const jobs::TImageListRow& row : inputs.Rows) {
    if (row.Ticked) {
      gifs.push_back(row.Path);
    }
  }
  return jobs::EachDocumentPaths(gifs, inputs.EachFolder);
}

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
  const bool each = document_->OneFilePerGif();
  const QString output = document_->OutputPath();
  if (output.isEmpty()) {
    Warn(&window_,
         each ? QStringLiteral("Please set the output folder!") : QStringLiteral("Please set the output PDF!"));
    return;
  }
  if (each && !QFileInfo(output).isDir()) {
    Warn(&window_, QStringLiteral("The output folder %1 does not exist!").arg(output));
    return;
  }
  // The job takes the list's rows and ticks, the texts, the choices and the
  // output path as they are now.
  jobs::TConversionInputs inputs;
  inputs.Rows = rows.Snapshot();
  document_->TakeInputs(inputs);
  if (const QString refusal = RefusalOf(inputs); !refusal.isEmpty()) {
    Warn(&window_, refusal);
    return;
  }
  if (!MayReplace(inputs)) {
    return;
  }
  UpdatePreviewHint();
  StartJob(MakeConversionJob(std::move(inputs)), TBusyKind::Conversion);
}

QString TMainFormPrivate::RefusalOf(jobs::TConversionInputs& inputs) {
  // As for tarnwell-convert, SOURCE_DATE_EPOCH fixes the dates (even when they
  // are left out, a value that is no date is refused).
  if (const std::optional<std::string> sourceDateEpoch = platform::SourceDateEpoch()) {
    const std::string& epoch = *sourceDateEpoch;
    if (const std::string problem = jobs::SourceDateEpochProblem(epoch); !problem.empty()) {
      return QStringLiteral("Cannot date the documents: invalid SOURCE_DATE_EPOCH: %1.")
          .arg(QString::fromLocal8Bit(problem));
    }
    inputs.Dates.FixedEpoch = jobs::ParseSourceDateEpoch(epoch);
  }
  if (const std::string problem = FrameSettingsProblem(document_->Frames().Settings()); !problem.empty()) {
    document_->ShowSettingsTab(TSettingsTab::Frames);
    document_->Frames().FocusProblem();
    return QStringLiteral("Cannot choose the frames: %1.").arg(QString::fromLocal8Bit(problem));
  }
  if (const std::string problem = jobs::LayoutProblem(inputs.Layout); !problem.empty()) {
    document_->ShowSettingsTab(TSettingsTab::Pages);
    document_->Pages().FocusProblem();
    return QStringLiteral("Cannot lay out the pages: %1.").arg(QString::fromStdString(problem));
  }
  if (inputs.Layout.Captions && !jobs::TCaptionFonts().Usable()) {
    document_->ShowSettingsTab(TSettingsTab::Pages);
    return QStringLiteral("Cannot draw the captions: no font to draw them with was found; DejaVu Sans (Debian "
                          "package fonts-dejavu-core) is needed.");
  }
  if (const std::string refusal = jobs::ArchiveRefusal(inputs); !refusal.empty()) {
    document_->ShowSettingsTab(TSettingsTab::Properties);
    return QStringLiteral("Cannot make a PDF/A document: %1.").arg(QString::fromStdString(refusal));
  }
  return {};
}

bool TMainFormPrivate::MayReplace(const jobs::TConversionInputs& inputs) {
  QStringList existing;
  for (const std::string& target : TargetsOf(inputs)) {
    if (QFileInfo::exists(PathText(target))) {
      existing << PathText(target);
    }
  }
  if (existing.isEmpty()) {
    return true;
  }
  const QString text =
      existing.size() == 1
          ? existing.front() + QStringLiteral(" already exists.\r\nDo you want to replace it?")
          : QStringLiteral("%1 files already exist:\r\n%2\r\nDo you want to replace them?")
                .arg(existing.size())
                .arg(Listed(existing));
  // Yes or the close box go on; only No (and Escape) end here.
  const TMessageRequest question(&window_, TMessageKind::Confirmation, TButtons::YesNo, text,
                                 TPlacement::CenterOnMainWindow, TAnswer::Yes);
  return ShowMessage(question) != TAnswer::No;
}

std::unique_ptr<TConversionJob> TMainFormPrivate::MakeConversionJob() {
  jobs::TConversionInputs inputs;
  inputs.Rows = imageList_->Model().Snapshot();
  document_->TakeInputs(inputs);
  return MakeConversionJob(std::move(inputs));
}

std::unique_ptr<TConversionJob> TMainFormPrivate::MakeConversionJob(jobs::TConversionInputs inputs) {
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
  notices_.clear();
  verified_.clear();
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

void TMainFormPrivate::AddNotice(const QString& text) { notices_ << text; }

void TMainFormPrivate::ShowVerifyingStatus(const QString& path) { statusLine_->ShowVerifyingStatus(path); }

void TMainFormPrivate::ShowVerifyResult(const QString& path, const TVerified& verified) {
  verified_.push_back(verified);
  statusLine_->ShowVerifyResult(path, verified.Text);
  if (!verified.Passed && !jobs_.ShuttingDown()) {
    ShowMessage(&window_, TMessageKind::Error, TButtons::Ok,
                QStringLiteral("Reading %1 back found it unlike its frames:\r\n\r\n%2").arg(path, verified.Text));
  }
}

QString TMainFormPrivate::VerifySummary() const {
  if (verified_.size() == 1) {
    return verified_.front().Text;
  }
  int pages = 0;
  int failed = 0;
  for (const TVerified& verified : verified_) {
    pages += verified.PageCount;
    failed += verified.Passed ? 0 : 1;
  }
  if (failed == 0) {
    return QStringLiteral("verified: %1 files, %2 pages, every pixel equal").arg(verified_.size()).arg(pages);
  }
  return QStringLiteral("verify: %1 of %2 files unlike their frames").arg(failed).arg(verified_.size());
}

void TMainFormPrivate::OnJobEnded(const QString& failure, bool busyShown) {
  // A job that failed may not have got as far as leaving its busy state; the
  // window is idle again before it says why.
  if (busyShown) {
    LeaveBusyState(jobs_.Kind());
  }
  UpdatePreviewHint();
  if (!verified_.empty()) {
    statusLine_->ShowVerifySummary(VerifySummary());
  }
  // What the job said of the run, together, now that it is over.
  if (!notices_.isEmpty()) {
    ShowMessage(&window_, TMessageKind::Information, TButtons::Ok, Listed(std::exchange(notices_, {})));
  }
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
