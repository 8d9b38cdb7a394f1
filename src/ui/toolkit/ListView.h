// A list view in report style: rows with a check box, a caption and sub-items
// in columns, whole-row selection of at most one row, optional grid lines, and
// column headers that do not react to clicks.
#pragma once

#include <QStringList>
#include <QTreeWidget>

#include <vector>

namespace tarnwell::ui {

struct TListColumn {
  QString Caption;
  int Width = 0;
  int MinWidth = 0;
  int MaxWidth = 0;  // 0: no maximum
  Qt::Alignment Alignment = Qt::AlignLeft;
};

class TListView : public QTreeWidget {
  Q_OBJECT

 public:
  TListView(QWidget* parent, const QString& name, const QRect& place,
            const std::vector<TListColumn>& columns);

  void SetGridLines(bool on);
  [[nodiscard]] bool GridLines() const { return Grid; }

  // Appends a ticked row: caption in the first column, then the sub-items.
  QTreeWidgetItem* AddRow(const QString& caption, const QStringList& subItems);

  [[nodiscard]] const TListColumn& Column(int index) const;

 private:
  // Keeps a column's width within its limits after the user or Qt changed it.
  void KeepWithinLimits(int column, int newWidth);

  std::vector<TListColumn> Columns;
  bool Grid = false;
};

}  // namespace tarnwell::ui
