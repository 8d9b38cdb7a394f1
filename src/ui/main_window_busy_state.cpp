// TMainForm: the busy states a running job puts the window into.
#include "ui/main_window.h"

#include "ui/toolkit/buttons.h"
#include "ui/toolkit/filename_edit.h"
#include "ui/toolkit/list_view.h"
#include "ui/toolkit/picture.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>

namespace tarnwell::ui {

namespace {

// How far the current-image label moves right while a reading job runs, to
// make room for the longer "Reading image:" caption.
constexpr int kReadingLabelShift = 22;
// The processing label's width by design; a longer caption widens it.
constexpr int kProcessingLabelWidth = 73;

void SetProcessingCaption(QLabel& label, const QString& caption) {
  label.setText(caption);
  label.resize(std::max(kProcessingLabelWidth, label.sizeHint().width()), label.height());
}

}  // namespace

void TMainForm::CollectBusySet() {
  // Everything that could start the other job or change the list or the
  // document settings, in the order it is switched. Not in the set, and so
  // usable during a job: Start (it reads "Stop"), the show-previews check box,
  // the donation picture, the web link, the splitter and the play/pause icons.
  busyMenus_ = {FileMenu, EditMenu, AnimationMenu, HelpMenu};
  busyControls_ = {sBitBtnAddImage,    sBitBtnAddFolder,    sButtonRemove,      sBitBtnClear,
                     sBitBtnTutorial,    sButtonMoveUp,       sButtonMoveDown,    sBitBtnPreviewPrev,
                     sBitBtnPreviewNext, sListViewImages,     sEditTextTitle,     sEditAuthor,
                     sEditSubject,       sEditKeywords,       sCheckBoxThumbnails, ImageClearOutput,
                     sFilenameEditOutput, sSpeedButtonOpenPDF, sButtonSelectAll,  sButtonDeselectAll,
                     sButtonInverseSelection};
}

void TMainForm::EnterBusyState(TBusyKind kind) {
  for (QMenu* menu : busyMenus_) {
    SetMenuEnabled(menu, false);
  }
  for (QWidget* control : busyControls_) {
    control->setEnabled(false);
  }

  if (kind == TBusyKind::Reading) {
    SetProcessingCaption(*sLabelFXProcessing, QStringLiteral("Reading image:"));
  }
  sLabelFXProcessing->show();

  sLabelFXCurrentImage->clear();
  if (kind == TBusyKind::Reading) {
    sLabelFXCurrentImage->move(sLabelFXCurrentImage->x() + kReadingLabelShift, sLabelFXCurrentImage->y());
  }
  sLabelFXCurrentImage->show();

  if (kind == TBusyKind::Conversion) {
    sGaugeProcess->setTextVisible(true);
  }

  sBitBtnStart->setIcon(sAlphaImageList1.Icon(1));
  sBitBtnStart->setText(QStringLiteral("Stop"));
  if (kind == TBusyKind::Conversion) {
    sBitBtnStart->SetShowFocus(true);  // stays on after the conversion
  } else {
    sBitBtnStart->setFocus(Qt::OtherFocusReason);
  }
}

void TMainForm::LeaveBusyState(TBusyKind kind) {
  for (QMenu* menu : busyMenus_) {
    SetMenuEnabled(menu, true);
  }
  for (QWidget* control : busyControls_) {
    control->setEnabled(true);
  }

  sLabelFXProcessing->hide();
  if (kind == TBusyKind::Reading) {
    SetProcessingCaption(*sLabelFXProcessing, QStringLiteral("Processing:"));
  }

  if (kind == TBusyKind::Reading) {
    sLabelFXCurrentImage->move(sLabelFXCurrentImage->x() - kReadingLabelShift, sLabelFXCurrentImage->y());
  }
  sLabelFXCurrentImage->hide();

  if (kind == TBusyKind::Conversion) {
    sGaugeProcess->setTextVisible(false);
    sGaugeProcess->setValue(0);
  }

  sBitBtnStart->setIcon(sAlphaImageList1.Icon(0));
  sBitBtnStart->setText(QStringLiteral("Start"));
}

}  // namespace tarnwell::ui
