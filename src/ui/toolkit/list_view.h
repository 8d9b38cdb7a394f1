// A list view in report style over a table model: rows with a check box in their
// first column, whole-row selection of at most one row (the highlight), optional
// grid lines, column widths kept within limits, and column headers that do not
// react to clicks. The model supplies the texts, the ticks and the headers' captions.
#pragma once

#include <QTreeView>

#include <functional>
#include <vector>

namespace tarnwell::ui {

struct TListColumn {
  int Width = 0;
  int MinWidth = 0;
  int MaxWidth = 0;  // 0: no maximum
  Qt::Alignment Alignment = Qt::AlignLeft;
};

class TListView : public QTreeView {
  Q_OBJECT

 public:
  // `columns` describes the model's columns, left to right.
  TListView(QWidget* parent, const QString& name, const QRect& place, const std::vector<TListColumn>& columns);

  // Shows `model` (not owned), its columns at their widths and limits.
  void setModel(QAbstractItemModel* model) override;

  void SetGridLines(bool on);
  [[nodiscard]] bool GridLines() const { return grid_; }

  [[nodiscard]] const TListColumn& Column(int index) const;

  // The highlighted row's position (0 = top); -1 when no row is highlighted.
  [[nodiscard]] int HighlightedRow() const;
  // Moves the highlight to the row at `row` and scrolls it into view.
  void HighlightRow(int row);
  // No row highlighted, and no current row either.
  void ClearHighlight();

  // Runs before each row is painted with the row's position (0 = top) and the
  // background the row would get, which it may change. Empty: plain rows.
  using TCustomDrawItem = std::function<void(int row, QColor& background)>;
  void SetOnCustomDrawItem(TCustomDrawItem handler) { onCustomDrawItem_ = std::move(handler); }
  [[nodiscard]] const TCustomDrawItem& OnCustomDrawItem() const { return onCustomDrawItem_; }

 signals:
  // The highlight moved to another row or went away.
  void HighlightChanged();

 private:
  // Keeps a column's width within its limits after the user or Qt changed it.
  void KeepWithinLimits(int column, int newWidth);

  std::vector<TListColumn> columns_;
  bool grid_ = false;
  TCustomDrawItem onCustomDrawItem_;
};

}  // namespace tarnwell::ui
