// A list view in report style: rows with a check box, a caption and sub-items
// in columns, whole-row selection of at most one row, optional grid lines, and
// column headers that do not react to clicks.
//
// Changes come in batches: between BeginUpdate() and EndUpdate() the list
// neither repaints nor reports changes, and at the end it repaints once and
// reports once, so a command that touches every row costs one repaint and one
// Changed().
#pragma once

#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <unordered_set>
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
  ~TListView() override;

  void SetGridLines(bool on);
  [[nodiscard]] bool GridLines() const { return grid_; }

  // Appends a ticked row: caption in the first column, then the sub-items.
  QTreeWidgetItem* AddRow(const QString& caption, const QStringList& subItems);

  [[nodiscard]] const TListColumn& Column(int index) const;

  // Puts the list's rows in the order given, in one step; `rows` holds every
  // row of the list exactly once. No row is highlighted afterwards.
  void SetRowOrder(const std::vector<QTreeWidgetItem*>& rows);

  // The number of ticked rows, kept as rows come, go and change their tick
  // (constant time, so counting after every added row stays linear).
  [[nodiscard]] int TickedCount() const { return static_cast<int>(tickedRows_.size()); }
  // After the rows were replaced at once (cleared): counts them afresh.
  void reset() override;

  // The highlighted row's position (0 = top); -1 when no row is highlighted.
  [[nodiscard]] int HighlightedRow() const;
  // Moves the highlight to the row at `row` and scrolls it into view.
  void HighlightRow(int row);

  // Opens and closes a batch of changes; batches nest, and only the outermost
  // EndUpdate() repaints and, when a row was added, removed, ticked or edited
  // inside, emits Changed() once. UI thread only.
  void BeginUpdate();
  void EndUpdate();

  // Runs before each row is painted with the row's position (0 = top) and the
  // background the row would get, which it may change. Empty: plain rows.
  using TCustomDrawItem = std::function<void(int row, QColor& background)>;
  void SetOnCustomDrawItem(TCustomDrawItem handler) { onCustomDrawItem_ = std::move(handler); }
  [[nodiscard]] const TCustomDrawItem& OnCustomDrawItem() const { return onCustomDrawItem_; }

 protected:
  // Removing the highlighted row leaves no row highlighted (a single-selection
  // Qt view would highlight a neighbour, which would then be previewed).
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
  // Keeps the ticked rows up to date before the list reports the change.
  void rowsInserted(const QModelIndex& parent, int start, int end) override;

 signals:
  // A row was added, removed, ticked or unticked, or its texts changed. Inside
  // a batch it comes once, at the batch's end.
  void Changed();

 private:
  // Keeps a column's width within its limits after the user or Qt changed it.
  void KeepWithinLimits(int column, int newWidth);
  void NoteChange();
  // Records whether `row`, a row of the list, is ticked now.
  void NoteTick(const QTreeWidgetItem* row);

  std::vector<TListColumn> columns_;
  bool grid_ = false;
  // The rows whose box is ticked, by identity: a row's tick change, insertion
  // and removal each update it without looking at the other rows.
  std::unordered_set<const QTreeWidgetItem*> tickedRows_;
  int updateDepth_ = 0;
  bool changedInUpdate_ = false;
  TCustomDrawItem onCustomDrawItem_;
};

// Holds a batch of changes of a list open for its lifetime.
class TListUpdate {
 public:
  explicit TListUpdate(TListView& list) : list_(list) { list_.BeginUpdate(); }
  ~TListUpdate() { list_.EndUpdate(); }
  TListUpdate(const TListUpdate&) = delete;
  TListUpdate& operator=(const TListUpdate&) = delete;

 private:
  TListView& list_;
};

}  // namespace tarnwell::ui
