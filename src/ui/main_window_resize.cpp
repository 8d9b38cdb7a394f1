// TMainForm: the resize rules and the preview's title and hint.
#include "ui/main_window.h"

#include "ui/image_list_model.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/fit_label.h"
#include "ui/toolkit/list_view.h"
#include "ui/toolkit/panel.h"
#include "ui/toolkit/picture.h"
#include "ui/toolkit/status_bar.h"

#include <QLabel>

namespace tarnwell::ui {

// Keeps the web-page label 26 pixels in from the window's right edge and gives status-bar panel 2
// what is left after 392 pixels: an outer width of 800 gives that panel 408. The preview title is
// then refitted to the new width.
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
  // The title gets the title bar's width less the navigation panel and 30 pixels; with the
  // design's 344 and 76 that is 238 pixels.
  const int available = sPanel5->width() - (sPanel11->width() + 30);
  sLabelName->hide();
  sLabelName->setText(PreviewFileName.isEmpty() ? QStringLiteral("Preview Image") : PreviewFileName);
  FitLabelToWidth(*sLabelName, available);
  sLabelName->show();
}

void TMainForm::UpdatePreviewHint() {
  // The hint appears only with rows in the list, none highlighted and no conversion running.
  const bool hint = ImageListModel->Count() > 0 && sListViewImages->HighlightedRow() < 0 &&
                    !IsConverting.load();
  sPanelContent->SetCaption(hint ? QStringLiteral("Click on the list to preview an image") : QString());
}

}  // namespace tarnwell::ui
