#include "ui/conversion_job.h"

#include "ui/text_encoding.h"
#include "ui/document_part.h"
#include "ui/image_list_model.h"
#include "ui/image_list_part.h"
#include "ui/main_window.h"
#include "ui/preview_part.h"
#include "ui/status_line.h"
#include "ui/toolkit/message_box.h"

#include "jobs/conversion_process.h"
#include "jobs/job_texts.h"


namespace tarnwell::ui {

TConversionJob::TConversionJob(TMainForm& form) : form_(form) {}

void TConversionJob::Execute() {
  form_.IsConverting = true;
  jobs::TConversionProcess process(form_.ImageLibrary(), *this);
  try {
    process.Execute();
  } catch (...) {
    form_.IsConverting = false;
    throw;
  }
}

jobs::TConversionInputs TConversionJob::ReadInputs() {
  jobs::TConversionInputs inputs;
  Synchronize([this, &inputs] {
    inputs.Rows = form_.ImageList().Model().Snapshot();
    form_.Document().TakeInputs(inputs);
  });
  return inputs;
}

bool TConversionJob::ShowPreviewsDuringConversion() {
  bool show = false;
  Synchronize([this, &show] { show = form_.Preview().ShowPreviewsDuringConversion(); });
  return show;
}

void TConversionJob::UpdatePreviewHint() {
  Synchronize([this] { form_.UpdatePreviewHint(); });
}

void TConversionJob::EnterBusyState() {
  Synchronize([this] { form_.EnterJobState(TBusyKind::Conversion); });
}

void TConversionJob::SelectCurrentRow(int itemNumber) {
  // Highlighting the row shows it in the preview (the list's selection event).
  Synchronize([this, itemNumber] {
    form_.ImageList().HighlightRow(itemNumber - 1);
  });
}

void TConversionJob::ShowPageStatus(const jobs::TPageStatus& status) {
  Synchronize([this, &status] {
    form_.StatusLine().ShowPageStatus(PathText(status.Text()), status.Progress);
  });
}

void TConversionJob::ShowFrameError(const std::string& message) {
  Synchronize([this, &message] {
    if (!form_.ShuttingDown()) {
      ShowMessage(&form_, TMessageKind::Error, TButtons::Ok, QString::fromLocal8Bit(message),
                  TPlacement::CenterOnScreen);
    }
  });
}

void TConversionJob::ShowWritingStatus() {
  Synchronize([this] { form_.StatusLine().ShowWritingStatus(); });
}

void TConversionJob::ShowSaveError(const jobs::TSaveFailure&) {
  Synchronize([this] {
    if (!form_.ShuttingDown()) {
      ShowMessage(&form_, TMessageKind::Error, TButtons::Ok, QString::fromLatin1(jobs::kSaveErrorText));
    }
  });
}

void TConversionJob::LeaveBusyState() {
  form_.IsConverting = false;
  Synchronize([this] { form_.LeaveJobState(TBusyKind::Conversion); });
}

void TConversionJob::OpenWithShell(const std::string& path) {
  Synchronize([this, &path] { form_.OpenWithShell(path); });
}

bool TConversionJob::StopRequested() { return Terminated(); }

bool TConversionJob::CancelRequested() { return Terminated(); }

}  // namespace tarnwell::ui
