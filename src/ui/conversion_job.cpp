/*
 * Turns a failed save into its error text and runs the conversion for the window. TConversionJob
 * runs jobs::TConversionProcess on its thread and serves as both its host and its save monitor.
 * Status and state changes reach the view through Report with a report kind. The frame and save
 * error boxes go through Ask. A stop counts as requested when the thread is asked to stop or the
 * termination signals' flag is set. The save's temporary file name is passed on to those signals.
 */
#include "ui/conversion_job.h"

#include "ui/job_view.h"
#include "ui/text_encoding.h"

#include "jobs/conversion_process.h"
#include "jobs/job_texts.h"

#include <system_error>

namespace tarnwell::ui {

QString SaveErrorText(const jobs::TSaveFailure& failure) {
  // The system's own words for the failing call; without one, the save's own
  // reason (a document that received no page) as a sentence.
  QString reason;
  if (failure.Errno != 0) {
    // For example ENOENT gives the library's text for that code, such as "No such file or
    // directory".
    reason = QString::fromStdString(std::error_code(failure.Errno, std::generic_category()).message());
  } else {
    reason = QString::fromLocal8Bit(failure.Reason);
    if (!reason.isEmpty()) {
      // "no page was converted" becomes "No page was converted.".
      reason[0] = reason[0].toUpper();
      reason += QLatin1Char('.');
    }
  }
  QString text = QString::fromLatin1(jobs::kSaveErrorText);
  if (!reason.isEmpty()) {
    // A CRLF pair ends the fixed text and another leaves an empty line; with no reason the fixed
    // text stands alone.
    text += QStringLiteral("\r\n\r\n") + reason;
  }
  return text;
}

TConversionJob::TConversionJob(IJobView& view, TReportPacing pacing, const imaging::TImageLibrary& library,
                               jobs::TConversionInputs inputs, bool showPreviews,
                               platform::TTerminationSignals* termination)
    : TWindowJob(view, pacing),
      library_(library),
      inputs_(std::move(inputs)),
      signals_(termination),
      previews_(showPreviews) {}

void TConversionJob::Work() {
  // The process gets this job as its host and reads what it converts through ReadInputs.
  jobs::TConversionProcess process(library_, *this);
  process.Execute();
}

bool TConversionJob::StopRequested() {
  // The signal's own flag is set as the signal comes; the window hears of it only
  // once its event loop runs.
  return isInterruptionRequested() || (signals_ != nullptr && signals_->StopFlag().load());
}

bool TConversionJob::CancelRequested() {
  // Only this job's thread reads or sets polled_, so the gate is passed just once, at the first
  // poll.
  if (!polled_) {
    polled_ = true;
    platform::PassTestGate("TARNWELL_WINDOW_TEST_SAVE_GATE");
  }
  return StopRequested();
}

void TConversionJob::TemporaryFileNamed(const std::string& path) {
  if (signals_ != nullptr) {
    // From here a forced end removes this temporary file; without signals nothing is recorded.
    signals_->RemoveOnForcedEnd(path);
  }
}

void TConversionJob::TemporaryFileGone() {
  if (signals_ != nullptr) {
    // With no path given, this ends what TemporaryFileNamed started.
    signals_->KeepOnForcedEnd();
  }
}

void TConversionJob::UpdatePreviewHint() {
  Report(TReport::PreviewHint, [this] { view_.UpdatePreviewHint(); });
}

void TConversionJob::EnterBusyState() {
  Report(TReport::BusyState, [this] { view_.EnterJobState(TBusyKind::Conversion); });
}

void TConversionJob::SelectCurrentRow(int itemNumber) {
  // Highlighting the row shows it in the preview (the list's selection event).
  Report(TReport::HighlightRow, [this, itemNumber] { view_.HighlightRow(itemNumber - 1); });
}

void TConversionJob::ShowPageStatus(const jobs::TPageStatus& status) {
  // The text and progress are copied into the lambda on the job's thread, so it holds nothing of
  // `status`.
  Report(TReport::Status, [this, text = PathText(status.Text()), progress = status.Progress] {
    view_.ShowPageStatus(text, progress);
  });
}

void TConversionJob::ShowFrameError(const std::string& message) {
  // A frame error is centred on the screen, a save error on the main window.
  Ask([this, &message] { view_.ShowError(QString::fromLocal8Bit(message), TPlacement::CenterOnScreen); });
}

void TConversionJob::ShowWritingStatus() {
  Report(TReport::Status, [this] { view_.ShowWritingStatus(); });
}

void TConversionJob::ShowSaveError(const jobs::TSaveFailure& failure) {
  Ask([this, &failure] { view_.ShowError(SaveErrorText(failure), TPlacement::CenterOnMainWindow); });
}

void TConversionJob::LeaveBusyState() {
  Report(TReport::BusyState, [this] { view_.LeaveJobState(TBusyKind::Conversion); });
}

void TConversionJob::OpenWithShell(const std::string& path) {
  // The path is captured by value.
  Report(TReport::OpenFile, [this, path] { view_.OpenWithShell(path); });
}

}  // namespace tarnwell::ui
