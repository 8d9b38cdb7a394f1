// TMainForm: editing the image list — ticking all, none or the opposite,
// removing, clearing, removing repeated files, moving ticked rows, the grid —
// with the counter under the list and the tint of every second row.
//
// Every command changes the list inside one batch (TListUpdate): the list
// repaints once and reports one change at the end, and that report is what
// brings the counter up to date.
#include "ui/MainWindow.h"

#include "ui/Colorize.h"
#include "ui/toolkit/ListView.h"
#include "ui/toolkit/MessageBox.h"
#include "ui/toolkit/Panel.h"

#include <QAction>
#include <QLabel>

namespace tarnwell::ui {

namespace {

// The tint of every second row, in per cent of the list's background.
constexpr std::uint8_t kAlternateRowPercent = 96;
// The counter stays this far from the left half's right edge.
constexpr int kListInfoMargin = 8;

bool IsTicked(const QTreeWidgetItem* row) { return row->checkState(0) == Qt::Checked; }

// Copies what a row shows: caption, tick and the three sub-items.
void CopyRow(const QTreeWidgetItem& from, QTreeWidgetItem& to) {
  for (int column = 0; column < from.columnCount(); ++column) {
    to.setText(column, from.text(column));
  }
  to.setCheckState(0, from.checkState(0));
}

// Exchanges the contents of two rows through a temporary row at the end.
void ExchangeRows(TListView& list, int a, int b) {
  QTreeWidgetItem* temporary = list.AddRow(QString(), {});
  QTreeWidgetItem* first = list.topLevelItem(a);
  QTreeWidgetItem* second = list.topLevelItem(b);
  CopyRow(*first, *temporary);
  CopyRow(*second, *first);
  CopyRow(*temporary, *second);
  delete temporary;
}

void SetAllTicks(TListView& list, Qt::CheckState state) {
  const TListUpdate update(list);
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    list.topLevelItem(i)->setCheckState(0, state);
  }
}

}  // namespace

void TMainForm::UpdateListInfo() {
  const int rows = sListViewImages->topLevelItemCount();
  int ticked = 0;
  for (int i = 0; i < rows; ++i) {
    ticked += IsTicked(sListViewImages->topLevelItem(i)) ? 1 : 0;
  }
  SetAutoSizeCaption(sLabelListInfo, rows == 0 ? QStringLiteral("0 / 0")
                                               : QString::number(ticked) + QStringLiteral(" / ") +
                                                     QString::number(rows));
  sLabelListInfo->move(sPanel1->width() - sLabelListInfo->width() - kListInfoMargin, sLabelListInfo->y());
}

void TMainForm::sListViewImagesChange() { UpdateListInfo(); }

void TMainForm::sListViewImagesCustomDrawItem(int row, QColor& background) {
  if (row % 2 != 0) {
    background = ScaleColor(background, kAlternateRowPercent);
  }
}

void TMainForm::sButtonSelectAllClick() {
  if (sListViewImages->topLevelItemCount() > 0) {
    SetAllTicks(*sListViewImages, Qt::Checked);
  }
}

void TMainForm::sButtonDeselectAllClick() {
  if (sListViewImages->topLevelItemCount() > 0) {
    SetAllTicks(*sListViewImages, Qt::Unchecked);
  }
}

void TMainForm::sButtonInverseSelectionClick() {
  if (sListViewImages->topLevelItemCount() == 0) {
    return;
  }
  const TListUpdate update(*sListViewImages);
  for (int i = 0; i < sListViewImages->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = sListViewImages->topLevelItem(i);
    row->setCheckState(0, IsTicked(row) ? Qt::Unchecked : Qt::Checked);
  }
}

void TMainForm::sButtonRemoveClick() {
  if (sListViewImages->topLevelItemCount() == 0) {
    return;
  }
  if (ShowMessage(this, TMessageKind::Confirmation, TButtons::YesNo,
                  QStringLiteral("Are you sure you want to\r\nremove selected items?")) != TAnswer::Yes) {
    return;
  }
  {
    const TListUpdate update(*sListViewImages);
    for (int i = sListViewImages->topLevelItemCount() - 1; i >= 0; --i) {
      QTreeWidgetItem* row = sListViewImages->topLevelItem(i);
      if (!IsTicked(row)) {
        continue;
      }
      const bool previewed = row->text(0) == PreviewFileName;
      delete row;
      if (previewed) {
        ClearPreview();
      }
    }
  }
  UpdatePreviewHint();
}

void TMainForm::sBitBtnClearClick() {
  if (sListViewImages->topLevelItemCount() == 0) {
    return;
  }
  if (ShowMessage(this, TMessageKind::Confirmation, TButtons::YesNo,
                  QStringLiteral("Are you sure you want\r\nto remove the all items?")) != TAnswer::Yes) {
    return;
  }
  {
    const TListUpdate update(*sListViewImages);
    sListViewImages->clear();
    ClearPreview();
  }
  UpdatePreviewHint();
}

void TMainForm::Removeduplications1Click() {
  if (sListViewImages->topLevelItemCount() == 0) {
    return;
  }
  bool removed = false;
  {
    const TListUpdate update(*sListViewImages);
    const int rowsAtStart = sListViewImages->topLevelItemCount();
    for (int i = 0; i < rowsAtStart; ++i) {
      for (int j = sListViewImages->topLevelItemCount() - 1; j > i; --j) {
        if (sListViewImages->topLevelItem(i)->text(0) == sListViewImages->topLevelItem(j)->text(0)) {
          delete sListViewImages->topLevelItem(j);
          removed = true;
        }
      }
    }
  }
  ShowMessage(this, TMessageKind::Information, TButtons::Ok,
              removed ? QStringLiteral("Duplications removed!") : QStringLiteral("There are no duplicates!"));
}

void TMainForm::sButtonMoveUpClick() {
  TListView& list = *sListViewImages;
  const int rows = list.topLevelItemCount();
  bool anyTicked = false;
  for (int i = 0; i < rows && !anyTicked; ++i) {
    anyTicked = IsTicked(list.topLevelItem(i));
  }
  if (!anyTicked || rows <= 1 || IsTicked(list.topLevelItem(0))) {
    return;
  }
  const TListUpdate update(list);
  for (int i = 0; i < rows; ++i) {
    if (IsTicked(list.topLevelItem(i))) {
      ExchangeRows(list, i - 1, i);
    }
    list.topLevelItem(i)->setSelected(false);
  }
  PreviewFileName.clear();
}

void TMainForm::sButtonMoveDownClick() {
  TListView& list = *sListViewImages;
  const int rows = list.topLevelItemCount();
  bool anyTicked = false;
  for (int i = 0; i < rows && !anyTicked; ++i) {
    anyTicked = IsTicked(list.topLevelItem(i));
  }
  if (!anyTicked || rows <= 1 || IsTicked(list.topLevelItem(rows - 1))) {
    return;
  }
  const TListUpdate update(list);
  for (int i = rows - 1; i >= 0; --i) {
    if (IsTicked(list.topLevelItem(i))) {
      ExchangeRows(list, i, i + 1);
    }
    list.topLevelItem(i)->setSelected(false);
  }
  PreviewFileName.clear();
}

void TMainForm::MenuItemShowgridClick() { sListViewImages->SetGridLines(MenuItemShowgrid->isChecked()); }

}  // namespace tarnwell::ui
