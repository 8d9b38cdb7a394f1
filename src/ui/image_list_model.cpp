/*
 * Serves the image rows as a four-column Qt table model: a tick box with the path in the image
 * column, then frames, dimensions and file size. rows_ and tickedCount_ are kept in step: each
 * change either adjusts the count or recounts it, and each change that alters rows or ticks emits
 * Changed after Qt's own notifications. Removing, sorting and moving all build a new row vector
 * with a map from old to new positions and pass through Rearrange. Rearrange swaps in the rows and
 * remaps persistent indexes, so views keep their selection and current row on the same files.
 */
#include "ui/image_list_model.h"

#include "ui/text_encoding.h"

#include "jobs/job_texts.h"
#include "jobs/natural_order.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace tarnwell::ui {

namespace {

// Width and height joined as, for example, 640 x 480.
QString DimensionsText(const jobs::TImageRowInfo& file) {
  return QString::number(file.Width) + QStringLiteral(" x ") + QString::number(file.Height);
}

// Size is tested before it is read; without a size the cell is left blank rather than showing a
// number.
QString SizeText(const jobs::TImageRowInfo& file) {
  return file.Size ? QString::fromStdString(jobs::FileSizeText(*file.Size)) : QString();
}

int CountTicked(const std::vector<TImageRow>& rows) {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const TImageRow& row) { return row.Ticked; }));
}

}  // namespace

TImageListModel::TImageListModel(QObject* parent) : QAbstractTableModel(parent) {}

// A flat table: only the invisible root has rows, and any valid parent has none.
int TImageListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

int TImageListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TImageListModel::data(const QModelIndex& index, int role) const {
  // Guards against indexes that are stale after rows were removed.
  if (!index.isValid() || index.row() >= Count()) {
    return {};
  }
  const TImageRow& row = Row(index.row());
  // Only the image column carries a tick box.
  if (role == Qt::CheckStateRole && index.column() == ImageColumn) {
    return row.Ticked ? Qt::Checked : Qt::Unchecked;
  }
  if (role == Qt::TextAlignmentRole) {
    // The path at the left, the numbers centred.
    return static_cast<int>((index.column() == ImageColumn ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) {
    return {};
  }
  switch (index.column()) {
    case ImageColumn:
      return PathText(index.row());
    case FramesColumn:
      return QString::number(row.File.Frames);
    case DimensionsColumn:
      return DimensionsText(row.File);
    case SizeColumn:
      return SizeText(row.File);
    default:
      return {};
  }
}

// Only the tick of the image column is editable. Any value other than Qt::Checked, a partial state
// included, unticks the row.
bool TImageListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.column() != ImageColumn || index.row() >= Count()) {
    return false;
  }
  SetTicked(index.row(), value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags TImageListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) {
    return Qt::NoItemFlags;
  }
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (index.column() == ImageColumn) {
    flags |= Qt::ItemIsUserCheckable;
  }
  return flags;
}

QVariant TImageListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only column captions are supplied; row headers get nothing from here.
  if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
    return {};
  }
  if (role == Qt::DisplayRole) {
    static const QString kCaptions[ColumnCount] = {QStringLiteral("Image"), QStringLiteral("Images"),
                                                   QStringLiteral("Dimensions"), QStringLiteral("File size")};
    return kCaptions[section];
  }
  if (role == Qt::TextAlignmentRole) {
    return static_cast<int>((section == ImageColumn ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
  }
  return {};
}

QString TImageListModel::PathText(int row) const { return ui::PathText(Row(row).File.Path); }

// Copies each path and tick, so later changes to the model do not reach the snapshot.
std::vector<jobs::TImageListRow> TImageListModel::Snapshot() const {
  std::vector<jobs::TImageListRow> snapshot;
  snapshot.reserve(rows_.size());
  for (const TImageRow& row : rows_) {
    snapshot.push_back({row.File.Path, row.Ticked});
  }
  return snapshot;
}

// Adding nothing sends no signals. For 3 rows appended to 5, the insertion covers rows 5 to 7.
void TImageListModel::Append(std::vector<TImageRow> rows) {
  if (rows.empty()) {
    return;
  }
  const int first = Count();
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
  tickedCount_ += CountTicked(rows);
  rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  endInsertRows();
  emit Changed();
}

// at() throws std::out_of_range for a bad row. An unchanged tick sends nothing; otherwise the
// count moves by one instead of being recounted.
void TImageListModel::SetTicked(int row, bool ticked) {
  TImageRow& target = rows_.at(static_cast<std::size_t>(row));
  if (target.Ticked == ticked) {
    return;
  }
  target.Ticked = ticked;
  tickedCount_ += ticked ? 1 : -1;
  const QModelIndex cell = index(row, ImageColumn);
  emit dataChanged(cell, cell, {Qt::CheckStateRole});
  emit Changed();
}

// Invert flips each row, so ticks A and C of A, B, C become only B.
void TImageListModel::TickEveryRow(TTick tick) {
  bool changed = false;
  for (TImageRow& row : rows_) {
    const bool ticked = tick == TTick::All ? true : tick == TTick::None ? false : !row.Ticked;
    changed = changed || ticked != row.Ticked;
    row.Ticked = ticked;
  }
  if (!changed) {
    return;
  }
  // The count is recomputed, because an inversion changes it by an amount that is not known in
  // advance.
  tickedCount_ = CountTicked(rows_);
  // Covers the whole image column; this line is reached only when some row changed, so the list is
  // not empty and Count() - 1 is at least 0.
  emit dataChanged(index(0, ImageColumn), index(Count() - 1, ImageColumn), {Qt::CheckStateRole});
  emit Changed();
}

// Returns the removed paths in list order.
std::vector<std::string> TImageListModel::RemoveTicked() {
  std::vector<std::string> removed;
  std::vector<bool> remove(rows_.size(), false);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].Ticked) {
      remove[i] = true;
      removed.push_back(rows_[i].File.Path);
    }
  }
  RemoveWhere(remove);
  return removed;
}

// Keeps the first row of each path and drops the later ones: a, b, a, a loses two rows and becomes
// a, b. The views in seen point into rows_ and are used only before RemoveWhere moves the rows.
int TImageListModel::RemoveRepeats() {
  std::vector<bool> remove(rows_.size(), false);
  std::unordered_set<std::string_view> seen;
  seen.reserve(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    remove[i] = !seen.insert(rows_[i].File.Path).second;
  }
  return RemoveWhere(remove);
}

// A reset rather than a layout change, so every persistent index becomes invalid.
void TImageListModel::Clear() {
  if (rows_.empty()) {
    return;
  }
  beginResetModel();
  rows_.clear();
  tickedCount_ = 0;
  endResetModel();
  emit Changed();
}

// Returns false when nothing is ticked, there is at most one row, or a ticked row already sits at
// the end it would move towards.
bool TImageListModel::MoveTicked(TDirection direction) {
  const std::size_t count = rows_.size();
  if (tickedCount_ == 0 || count <= 1 || (direction == TDirection::Up ? rows_.front() : rows_.back()).Ticked) {
    return false;
  }
  // Walking away from the end the rows move towards, each ticked row exchanges
  // places with its neighbour there, which is never ticked at that moment.
  std::vector<int> order(count);  // order[i]: the old position of the row that ends at i
  std::iota(order.begin(), order.end(), 0);
  const auto ticked = [&](std::size_t at) { return rows_[static_cast<std::size_t>(order[at])].Ticked; };
  if (direction == TDirection::Up) {
    // Up with B and C ticked in A, B, C: at i=1 B swaps with A, then at i=2 C swaps with the A now
    // at 1, giving B, C, A.
    for (std::size_t i = 1; i < count; ++i) {
      if (ticked(i)) {
        std::swap(order[i - 1], order[i]);
      }
    }
  } else {
    // Runs from count - 2 down to 0, each ticked row swapping with the row below it.
    for (std::size_t i = count - 1; i-- > 0;) {
      if (ticked(i)) {
        std::swap(order[i], order[i + 1]);
      }
    }
  }
  Reorder(order);
  return true;
}

// The stable sort keeps rows with equal paths in their current order.
bool TImageListModel::SortByName() {
  std::vector<int> order(rows_.size());  // order[i]: the old position of the row that ends at i
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    return jobs::NaturalLess(rows_[static_cast<std::size_t>(a)].File.Path, rows_[static_cast<std::size_t>(b)].File.Path);
  });
  // An identity permutation means the order is unchanged, so no signals are sent.
  if (std::is_sorted(order.begin(), order.end())) {
    return false;  // already in that order
  }
  Reorder(order);
  return true;
}

// newRowOf inverts order: order 1, 2, 0 gives newRowOf 2, 0, 1, the new row of each old row.
void TImageListModel::Reorder(const std::vector<int>& order) {
  std::vector<TImageRow> rows;
  rows.reserve(rows_.size());
  std::vector<int> newRowOf(rows_.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    rows.push_back(std::move(rows_[static_cast<std::size_t>(order[i])]));
    newRowOf[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
  }
  Rearrange(std::move(rows), newRowOf);
}

// newRowOf holds -1 for each dropped row, which Rearrange turns into an invalid persistent index.
int TImageListModel::RemoveWhere(const std::vector<bool>& remove) {
  const auto removed = static_cast<int>(std::count(remove.begin(), remove.end(), true));
  if (removed == 0) {
    return 0;
  }
  std::vector<TImageRow> kept;
  kept.reserve(rows_.size());
  std::vector<int> newRowOf(rows_.size(), -1);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!remove[i]) {
      newRowOf[i] = static_cast<int>(kept.size());
      kept.push_back(std::move(rows_[i]));
    }
  }
  Rearrange(std::move(kept), newRowOf);
  return removed;
}

// newRowOf is indexed by old row, so the persistent indexes must be read before rows_ is replaced,
// and layoutAboutToBeChanged must come before both.
void TImageListModel::Rearrange(std::vector<TImageRow> rows, const std::vector<int>& newRowOf) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
  const QModelIndexList before = persistentIndexList();
  rows_ = std::move(rows);
  tickedCount_ = CountTicked(rows_);
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& held : before) {
    const int to = newRowOf[static_cast<std::size_t>(held.row())];
    after.push_back(to < 0 ? QModelIndex() : index(to, held.column()));
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
  emit Changed();
}

}  // namespace tarnwell::ui
