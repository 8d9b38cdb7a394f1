#include "ui/conversion_job.h"

#include "ui/text_encoding.h"
#include "ui/image_list_model.h"
#include "ui/main_window.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/filename_edit.h"
#include "ui/toolkit/list_view.h"
#include "ui/toolkit/message_box.h"

#include "jobs/conversion_process.h"
#include "jobs/job_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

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
    inputs.Rows = form_.ImageListModel->Snapshot();
    inputs.Title = AnsiText(form_.sEditTextTitle->text());
    inputs.Author = AnsiText(form_.sEditAuthor->text());
    inputs.Subject = AnsiText(form_.sEditSubject->text());
    inputs.Keywords = AnsiText(form_.sEditKeywords->text());
    inputs.Thumbnails = form_.sCheckBoxThumbnails->isChecked();
    inputs.OpenAfter = form_.sSpeedButtonOpenPDF->isChecked();
    inputs.OutputPath = PathBytes(form_.sFilenameEditOutput->text());
  });
  return inputs;
}

bool TConversionJob::ShowPreviewsDuringConversion() {
  bool show = false;
  Synchronize([this, &show] { show = form_.sCheckBoxShowPreviewDuringConversion->isChecked(); });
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
    form_.sListViewImages->HighlightRow(itemNumber - 1);
  });
}

void TConversionJob::ShowPageStatus(const jobs::TPageStatus& status) {
  Synchronize([this, &status] {
    QLabel& label = *form_.sLabelFXCurrentImage;
    const int available = form_.StatusLabelRoom();
    label.hide();
    label.setText(PathText(status.Text()));
    form_.FitStatusLabel(available);
    label.show();
    form_.sGaugeProcess->setValue(status.Progress);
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
  Synchronize([this] {
    QLabel& label = *form_.sLabelFXCurrentImage;
    label.setText(QString::fromLatin1(jobs::kWritingStatusText));
    label.resize(label.sizeHint().width(), label.height());
  });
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
