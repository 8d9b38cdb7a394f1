#include "ui/conversion_job.h"

#include "ui/document_part.h"
#include "ui/image_list_model.h"
#include "ui/image_list_part.h"
#include "ui/main_window.h"
#include "ui/preview_part.h"
#include "ui/status_line.h"
#include "ui/text_encoding.h"
#include "ui/toolkit/message_box.h"

#include "jobs/conversion_process.h"
#include "jobs/job_texts.h"

#include <system_error>

namespace tarnwell::ui {

QString SaveErrorText(const jobs::TSaveFailure& failure) {
  // The system's own words for the failing call; without one, the save's own
  // reason (a document that received no page) as a sentence.
  QString reason;
  if (failure.Errno != 0) {
    reason = QString::fromStdString(std::error_code(failure.Errno, std::generic_category()).message());
  } else {
    reason = QString::fromLocal8Bit(failure.Reason);
    if (!reason.isEmpty()) {
      reason[0] = reason[0].toUpper();
      reason += QLatin1Char('.');
    }
  }
  QString text = QString::fromLatin1(jobs::kSaveErrorText);
  if (!reason.isEmpty()) {
    text += QStringLiteral("\r\n\r\n") + reason;
  }
  return text;
}

TConversionJob::TConversionJob(TMainForm& form)
    : TWindowJob(form), signals_(form.TerminationSignals()), previews_(form.Preview().ShowPreviewsDuringConversion()) {
  inputs_.Rows = form.ImageList().Model().Snapshot();
  form.Document().TakeInputs(inputs_);
  connect(&form.Preview(), &TPreviewPart::ShowPreviewsDuringConversionChanged, this,
          [this](bool show) { previews_ = show; });
}

void TConversionJob::Execute() {
  jobs::TConversionProcess process(form_.ImageLibrary(), *this);
  process.Execute();
}

bool TConversionJob::StopRequested() {
  // The signal's own flag is set as the signal comes; the window hears of it only
  // once its event loop runs.
  return Terminated() || (signals_ != nullptr && signals_->StopFlag().load());
}

bool TConversionJob::CancelRequested() {
  if (!polled_) {
    polled_ = true;
    platform::PassTestGate("TARNWELL_WINDOW_TEST_SAVE_GATE");
  }
  return StopRequested();
}

void TConversionJob::TemporaryFileNamed(const std::string& path) {
  if (signals_ != nullptr) {
    signals_->RemoveOnForcedEnd(path);
  }
}

void TConversionJob::TemporaryFileGone() {
  if (signals_ != nullptr) {
    signals_->KeepOnForcedEnd();
  }
}

void TConversionJob::UpdatePreviewHint() {
  Report(TReport::PreviewHint, [this] { form_.UpdatePreviewHint(); });
}

void TConversionJob::EnterBusyState() {
  Report(TReport::BusyState, [this] { form_.EnterJobState(TBusyKind::Conversion); });
}

void TConversionJob::SelectCurrentRow(int itemNumber) {
  // Highlighting the row shows it in the preview (the list's selection event).
  Report(TReport::HighlightRow, [this, itemNumber] { form_.ImageList().HighlightRow(itemNumber - 1); });
}

void TConversionJob::ShowPageStatus(const jobs::TPageStatus& status) {
  Report(TReport::Status, [this, text = PathText(status.Text()), progress = status.Progress] {
    form_.StatusLine().ShowPageStatus(text, progress);
  });
}

void TConversionJob::ShowFrameError(const std::string& message) {
  Ask([this, &message] {
    if (!form_.ShuttingDown()) {
      ShowMessage(&form_, TMessageKind::Error, TButtons::Ok, QString::fromLocal8Bit(message),
                  TPlacement::CenterOnScreen);
    }
  });
}

void TConversionJob::ShowWritingStatus() {
  Report(TReport::Status, [this] { form_.StatusLine().ShowWritingStatus(); });
}

void TConversionJob::ShowSaveError(const jobs::TSaveFailure& failure) {
  Ask([this, &failure] {
    if (!form_.ShuttingDown()) {
      ShowMessage(&form_, TMessageKind::Error, TButtons::Ok, SaveErrorText(failure));
    }
  });
}

void TConversionJob::LeaveBusyState() {
  Report(TReport::BusyState, [this] { form_.LeaveJobState(TBusyKind::Conversion); });
}

void TConversionJob::OpenWithShell(const std::string& path) {
  Report(TReport::OpenFile, [this, path] { form_.OpenWithShell(path); });
}

}  // namespace tarnwell::ui
