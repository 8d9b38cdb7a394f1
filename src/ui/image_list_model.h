// The image list: one row per GIF file, kept as values (the file's path, whether
// the row is ticked, its frame count, its first frame's size and the file's
// size), shown by a list view in four columns whose texts the model makes from
// those values.
//
// Every change is a command that tells its views once: appending rows (however
// many), ticking one row or every row, removing, clearing, moving and sorting.
// Changed() follows each command that changed something, once. Rows are
// reordered or removed as one change of the layout, so a view keeps its
// scroll position and its highlight moves with its row (or goes with it).
//
// Lives on the UI thread; other threads hand rows to it through the window.
#pragma once

#include "jobs/conversion_host.h"
#include "jobs/reading_process.h"

#include <QAbstractTableModel>

#include <cstddef>
#include <string>
#include <vector>

namespace tarnwell::ui {

// One row of the image list.
struct TImageRow {
  jobs::TImageRowInfo File;  // the path and what was read from the file
  bool Ticked = true;        // the row takes part in the conversion
};

class TImageListModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The columns, left to right.
  enum TColumn { ImageColumn, FramesColumn, DimensionsColumn, SizeColumn, ColumnCount };

  explicit TImageListModel(QObject* parent = nullptr);

  // ---- What views ask ----
  // Display texts: the path as the file system names it ("Image"), the frame count
  // in decimal ("Images"), "W x H" ("Dimensions") and the size text of the loading
  // job ("File size"; empty when the size is unknown). The Image column carries the
  // row's tick, which a view may change (setData with Qt::CheckStateRole).
  [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // ---- The rows ----
  [[nodiscard]] int Count() const { return static_cast<int>(rows_.size()); }
  // `row` must be in 0 .. Count() - 1.
  [[nodiscard]] const TImageRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  // The path as the list shows it.
  [[nodiscard]] QString PathText(int row) const;
  // The number of ticked rows, kept as rows change (no walk over the list).
  [[nodiscard]] int TickedCount() const { return tickedCount_; }
  // Every row's path and tick, in list order: what a conversion starts from.
  [[nodiscard]] std::vector<jobs::TImageListRow> Snapshot() const;

  // ---- Commands; each is one change, and Changed() follows when it changed anything ----
  // Appends rows at the end, in their order.
  void Append(std::vector<TImageRow> rows);
  // Ticks or unticks one row.
  void SetTicked(int row, bool ticked);
  enum class TTick { All, None, Inverse };
  // Ticks every row, none, or flips every tick.
  void TickEveryRow(TTick tick);
  // Removes the ticked rows; returns their paths, in list order.
  std::vector<std::string> RemoveTicked();
  // Removes every row whose path an earlier row has (bytes compared exactly, letter
  // case included); the first of each path stays where it is with its own tick.
  // Returns the number of rows removed.
  int RemoveRepeats();
  // Removes every row.
  void Clear();
  enum class TDirection { Up, Down };
  // Moves every ticked row one place up or down. Nothing happens unless a row is
  // ticked, the list has more than one row and the row at the end the rows move
  // towards is not ticked: then a run of ticked rows moves together and the
  // unticked row beside it passes to its other side. Returns whether rows moved.
  bool MoveTicked(TDirection direction);
  // Puts the rows in the natural order of their paths as the Image column shows
  // them (img2 before img10, letter case aside; see jobs::NaturalLess); rows of
  // the same path keep their order. Returns whether any row moved.
  bool SortByName();

 signals:
  // After each command that changed the rows or their ticks.
  void Changed();

 private:
  // Replaces the rows with `rows` in one change of the layout; `newRowOf[i]` is the
  // new position of old row i, or -1 when it is gone. Views keep what they hold of
  // the rows that stay (highlight, scroll position).
  void Rearrange(std::vector<TImageRow> rows, const std::vector<int>& newRowOf);
  // Puts the rows in `order`, in one change; `order[i]` is the old position of the
  // row that goes to position i, each position once.
  void Reorder(const std::vector<int>& order);
  // Removes the rows `remove` says, in one change; returns how many went.
  int RemoveWhere(const std::vector<bool>& remove);

  std::vector<TImageRow> rows_;
  int tickedCount_ = 0;
};

}  // namespace tarnwell::ui
