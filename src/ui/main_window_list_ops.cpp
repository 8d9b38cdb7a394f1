// TMainForm: editing the image list — ticking all, none or the opposite,
// removing, clearing, removing repeated files, moving ticked rows, the grid —
// with the counter under the list and the tint of every second row.
//
// Every command changes the list inside one batch (TListUpdate): the list
// repaints once and reports one change at the end, and that report is what
// brings the counter up to date.
#include "ui/main_window.h"

#include "ui/colorize.h"
#include "ui/toolkit/list_view.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/panel.h"

#include <QAction>
#include <QLabel>
#include <QSet>

#include <utility>
#include <vector>

namespace tarnwell::ui {

namespace {

// The tint of every second row, in per cent of the list's background.
constexpr std::uint8_t kAlternateRowPercent = 96;
// The counter stays this far from the left half's right edge.
constexpr int kListInfoMargin = 8;

bool IsTicked(const QTreeWidgetItem* row) { return row->checkState(0) == Qt::Checked; }

enum class TMoveDirection { Up, Down };

// Moves every ticked row one place up or down, and clears the highlight.
// Nothing happens unless a row is ticked, the list has more than one row and
// the row at the end the rows move towards is not ticked. Walking away from
// that end, each ticked row exchanges places with its neighbour there, which
// is never ticked at that moment: a run of ticked rows moves together and the
// unticked row beside it passes to its other side. The walk exchanges the
// rows in a vector and the list takes the new order in one step.
bool MoveTickedRows(TListView& list, TMoveDirection direction) {
  const int rows = list.topLevelItemCount();
  std::vector<QTreeWidgetItem*> order;
  order.reserve(static_cast<std::size_t>(rows));
  bool anyTicked = false;
  for (int i = 0; i < rows; ++i) {
    order.push_back(list.topLevelItem(i));
    anyTicked = anyTicked || IsTicked(order.back());
  }
  if (!anyTicked || rows <= 1 || IsTicked(direction == TMoveDirection::Up ? order.front() : order.back())) {
    return false;
  }
  if (direction == TMoveDirection::Up) {
    for (std::size_t i = 1; i < order.size(); ++i) {
      if (IsTicked(order[i])) {
        std::swap(order[i - 1], order[i]);
      }
    }
  } else {
    for (std::size_t i = order.size() - 1; i-- > 0;) {
      if (IsTicked(order[i])) {
        std::swap(order[i], order[i + 1]);
      }
    }
  }
  const TListUpdate update(list);
  list.SetRowOrder(order);
  return true;
}

// Gives every row the tick `tick` makes of its own, in one batch. Nothing
// happens on an empty list.
void ChangeEveryTick(TListView& list, Qt::CheckState (*tick)(Qt::CheckState)) {
  if (list.topLevelItemCount() == 0) {
    return;
  }
  const TListUpdate update(list);
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = list.topLevelItem(i);
    row->setCheckState(0, tick(row->checkState(0)));
  }
}

}  // namespace

void TMainForm::UpdateListInfo() {
  // Runs after every row the loading job adds: counting must not walk the list.
  const int rows = sListViewImages->topLevelItemCount();
  const int ticked = sListViewImages->TickedCount();
  SetAutoSizeCaption(sLabelListInfo, QString::number(ticked) + QStringLiteral(" / ") + QString::number(rows));
  sLabelListInfo->move(sPanel1->width() - sLabelListInfo->width() - kListInfoMargin, sLabelListInfo->y());
}

void TMainForm::sListViewImagesChange() { UpdateListInfo(); }

void TMainForm::sListViewImagesCustomDrawItem(int row, QColor& background) {
  if (row % 2 != 0) {
    background = ScaleColor(background, kAlternateRowPercent);
  }
}

void TMainForm::sButtonSelectAllClick() {
  ChangeEveryTick(*sListViewImages, [](Qt::CheckState) { return Qt::Checked; });
}

void TMainForm::sButtonDeselectAllClick() {
  ChangeEveryTick(*sListViewImages, [](Qt::CheckState) { return Qt::Unchecked; });
}

void TMainForm::sButtonInverseSelectionClick() {
  ChangeEveryTick(*sListViewImages,
                  [](Qt::CheckState tick) { return tick == Qt::Checked ? Qt::Unchecked : Qt::Checked; });
}

bool TMainForm::ConfirmRemoval(const QString& question) {
  return sListViewImages->topLevelItemCount() > 0 &&
         ShowMessage(this, TMessageKind::Confirmation, TButtons::YesNo, question) == TAnswer::Yes;
}

void TMainForm::sButtonRemoveClick() {
  // Asked even when no row is ticked.
  if (!ConfirmRemoval(QStringLiteral("Are you sure you want to\r\nremove selected items?"))) {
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
  if (!ConfirmRemoval(QStringLiteral("Are you sure you want\r\nto remove the all items?"))) {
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
  TListView& list = *sListViewImages;
  const int rows = list.topLevelItemCount();
  if (rows == 0) {
    return;
  }
  // Every row whose caption an earlier row has (exactly, letter case
  // included) goes; the first of each stays where it is, with its own tick.
  std::vector<int> repeats;
  QSet<QString> seen;
  seen.reserve(rows);
  for (int i = 0; i < rows; ++i) {
    const QString caption = list.topLevelItem(i)->text(0);
    if (seen.contains(caption)) {
      repeats.push_back(i);
    } else {
      seen.insert(caption);
    }
  }
  {
    const TListUpdate update(list);
    for (auto i = repeats.rbegin(); i != repeats.rend(); ++i) {
      delete list.topLevelItem(*i);
    }
  }
  ShowMessage(this, TMessageKind::Information, TButtons::Ok,
              repeats.empty() ? QStringLiteral("There are no duplicates!") : QStringLiteral("Duplications removed!"));
}

void TMainForm::sButtonMoveUpClick() {
  if (MoveTickedRows(*sListViewImages, TMoveDirection::Up)) {
    PreviewFileName.clear();  // highlighting any row previews it afresh
  }
}

void TMainForm::sButtonMoveDownClick() {
  if (MoveTickedRows(*sListViewImages, TMoveDirection::Down)) {
    PreviewFileName.clear();
  }
}

void TMainForm::MenuItemShowgridClick() { sListViewImages->SetGridLines(MenuItemShowgrid->isChecked()); }

}  // namespace tarnwell::ui
