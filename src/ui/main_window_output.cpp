// TMainForm: the output file, the open-after toggle and the Start button with
// its checks and questions.
#include "ui/main_window.h"

#include "ui/conversion_job.h"
#include "ui/image_list_model.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/filename_edit.h"
#include "ui/toolkit/list_view.h"
#include "ui/toolkit/look.h"
#include "ui/toolkit/message_box.h"

#include <QFileInfo>
#include <QToolButton>

namespace tarnwell::ui {

namespace {

void Warn(QWidget* parent, const QString& text) { ShowMessage(parent, TMessageKind::Warning, TButtons::Ok, text); }

}  // namespace

void TMainForm::sBitBtnStartClick() {
  if (IsConverting) {
    // Only Yes stops; the job finishes the row it is on and writes nothing.
    if (ShowMessage(this, TMessageKind::Confirmation, TButtons::YesNo,
                    QStringLiteral("Are you sure you want to cancel the conversion?")) == TAnswer::Yes) {
      jobs_.Terminate();
    }
    return;
  }
  if (IsReading) {
    jobs_.Terminate();
    return;
  }
  if (JobRunning()) {
    return;  // a job is ending: nothing starts until its thread has finished
  }
  if (ImageListModel->Count() == 0) {
    Warn(this, QStringLiteral("Add some images to the conversion!"));
    return;
  }
  if (ImageListModel->TickedCount() == 0) {
    Warn(this, QStringLiteral("Please select at least one image from the list!"));
    return;
  }
  const QString output = sFilenameEditOutput->text();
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
  StartJob(std::make_unique<TConversionJob>(*this));
}

void TMainForm::Startconversion1Click() { sBitBtnStart->click(); }

// Qt shows no hint for an empty text, so the hint is there only with a path.
void TMainForm::SetOutputPDF() { sFilenameEditOutput->setToolTip(sFilenameEditOutput->text()); }

void TMainForm::sFilenameEditOutputClick() {
  sBitBtnStart->setFocus(Qt::OtherFocusReason);
  sFilenameEditOutput->ClickButton();
}

void TMainForm::AfterDialog() { sCheckBoxThumbnails->setFocus(Qt::OtherFocusReason); }

void TMainForm::ImageClearOutputClick() {
  sFilenameEditOutput->clear();
  sFilenameEditOutput->setToolTip(QString());
}

void TMainForm::sSpeedButtonOpenPDFClick() {
  sSpeedButtonOpenPDF->setToolTip(HintHtml(sSpeedButtonOpenPDF->isChecked()
                                               ? QStringLiteral("Open PDF after conversion<br>Status: <b>on</b>")
                                               : QStringLiteral("Open PDF after conversion<br>Status: <b>off</b>")));
}

}  // namespace tarnwell::ui
