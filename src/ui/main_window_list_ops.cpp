// TMainForm: editing the image list — ticking all, none or the opposite,
// removing, clearing, removing repeated files, moving ticked rows, the grid —
// with the counter under the list and the tint of every second row.
//
// Every command is one change of the list's model: the list repaints once and
// the model reports one change, which is what brings the counter up to date.
#include "ui/main_window.h"

#include "ui/colorize.h"
#include "ui/image_list_model.h"
#include "ui/text_encoding.h"
#include "ui/toolkit/list_view.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/panel.h"

#include <QAction>
#include <QLabel>

#include <algorithm>

namespace tarnwell::ui {

namespace {

// The tint of every second row, in per cent of the list's background.
constexpr std::uint8_t kAlternateRowPercent = 96;
// The counter stays this far from the left half's right edge.
constexpr int kListInfoMargin = 8;

}  // namespace

void TMainForm::UpdateListInfo() {
  // Runs after every batch of rows the loading job adds: counting must not walk the list.
  const int rows = ImageListModel->Count();
  const int ticked = ImageListModel->TickedCount();
  SetAutoSizeCaption(sLabelListInfo, QString::number(ticked) + QStringLiteral(" / ") + QString::number(rows));
  sLabelListInfo->move(sPanel1->width() - sLabelListInfo->width() - kListInfoMargin, sLabelListInfo->y());
}

void TMainForm::sListViewImagesChange() { UpdateListInfo(); }

void TMainForm::sListViewImagesCustomDrawItem(int row, QColor& background) {
  if (row % 2 != 0) {
    background = ScaleColor(background, kAlternateRowPercent);
  }
}

void TMainForm::sButtonSelectAllClick() { ImageListModel->TickEveryRow(TImageListModel::TTick::All); }

void TMainForm::sButtonDeselectAllClick() { ImageListModel->TickEveryRow(TImageListModel::TTick::None); }

void TMainForm::sButtonInverseSelectionClick() { ImageListModel->TickEveryRow(TImageListModel::TTick::Inverse); }

bool TMainForm::ConfirmRemoval(const QString& question) {
  return ImageListModel->Count() > 0 &&
         ShowMessage(this, TMessageKind::Confirmation, TButtons::YesNo, question) == TAnswer::Yes;
}

void TMainForm::sButtonRemoveClick() {
  // Asked even when no row is ticked.
  if (!ConfirmRemoval(QStringLiteral("Are you sure you want to\r\nremove selected items?"))) {
    return;
  }
  const std::vector<std::string> removed = ImageListModel->RemoveTicked();
  if (!PreviewFileName.isEmpty() &&
      std::find(removed.begin(), removed.end(), PathBytes(PreviewFileName)) != removed.end()) {
    ClearPreview();
  }
  UpdatePreviewHint();
}

void TMainForm::sBitBtnClearClick() {
  if (!ConfirmRemoval(QStringLiteral("Are you sure you want\r\nto remove the all items?"))) {
    return;
  }
  ImageListModel->Clear();
  ClearPreview();
  UpdatePreviewHint();
}

void TMainForm::Removeduplications1Click() {
  if (ImageListModel->Count() == 0) {
    return;
  }
  const int removed = ImageListModel->RemoveRepeats();
  ShowMessage(this, TMessageKind::Information, TButtons::Ok,
              removed == 0 ? QStringLiteral("There are no duplicates!") : QStringLiteral("Duplications removed!"));
}

void TMainForm::sButtonMoveUpClick() {
  if (ImageListModel->MoveTicked(TImageListModel::TDirection::Up)) {
    sListViewImages->ClearHighlight();
    PreviewFileName.clear();  // highlighting any row previews it afresh
  }
}

void TMainForm::sButtonMoveDownClick() {
  if (ImageListModel->MoveTicked(TImageListModel::TDirection::Down)) {
    sListViewImages->ClearHighlight();
    PreviewFileName.clear();
  }
}

void TMainForm::MenuItemShowgridClick() { sListViewImages->SetGridLines(MenuItemShowgrid->isChecked()); }

}  // namespace tarnwell::ui
