// TMainForm: the resize rules and the preview's title and hint.
#include "ui/MainWindow.h"

#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ListView.h"
#include "ui/toolkit/Panel.h"
#include "ui/toolkit/Picture.h"
#include "ui/toolkit/StatusBar.h"

#include <QLabel>

namespace tarnwell::ui {

namespace {

// The part of a long path that is always kept: a drive and the top folders.
constexpr int kKeptHead = 12;
const QString kNameEllipsis = QStringLiteral("... ");

}  // namespace

void TMainForm::ResizeMainForm() {
  if (sLabelFXWebpage == nullptr || sStatusBar1 == nullptr) {
    return;  // still being built
  }
  const int outer = OuterWidth();
  sLabelFXWebpage->move(outer - sLabelFXWebpage->width() - 26, sLabelFXWebpage->y());
  sStatusBar1->SetPanelWidth(2, outer - 392);
  FitNameLabel();
}

void TMainForm::sPanel1Resize() {
  sBitBtnTutorial->move(sPanel1->width() - sBitBtnTutorial->width() - 7, sBitBtnTutorial->y());
  sLabelListInfo->move(sPanel1->width() - sLabelListInfo->width() - 8, sLabelListInfo->y());
}

void TMainForm::FitNameLabel() {
  if (sLabelName == nullptr) {
    return;
  }
  const int available = sPanel5->width() - (sPanel11->width() + 30);
  sLabelName->hide();
  const QString text = PreviewFileName.isEmpty() ? QStringLiteral("Preview Image") : PreviewFileName;
  sLabelName->setText(text);
  sLabelName->adjustSize();
  // Drop characters one at a time from just after the kept head until the
  // label fits. The loop ends at the latest when the tail is used up (only a
  // panel far below its minimum width gets there).
  const qsizetype length = text.size();
  for (qsizetype k = 1; sLabelName->width() > available && k <= length - kKeptHead; ++k) {
    sLabelName->setText(text.left(kKeptHead) + kNameEllipsis + text.right(length - kKeptHead - k));
    sLabelName->adjustSize();
  }
  sLabelName->show();
}

void TMainForm::UpdatePreviewHint() {
  const bool hint = sListViewImages->topLevelItemCount() > 0 && sListViewImages->selectedItems().isEmpty() &&
                    !IsConverting.load();
  sPanelContent->SetCaption(hint ? QStringLiteral("Click on the list to preview an image") : QString());
}

}  // namespace tarnwell::ui
