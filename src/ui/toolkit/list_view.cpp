#include "ui/toolkit/list_view.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace tarnwell::ui {

namespace {

// Draws each cell in its column's alignment (whoever fills the rows), on the
// background the list's custom-draw handler gives the row, and, when the view
// has grid lines on, a line on the cell's right and bottom edges.
class TReportDelegate final : public QStyledItemDelegate {
 public:
  explicit TReportDelegate(TListView* view) : QStyledItemDelegate(view), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    if (view_->GridLines()) {
      painter->save();
      painter->setPen(QColor(214, 216, 220));
      const QRect r = option.rect;
      painter->drawLine(r.topRight(), r.bottomRight());
      painter->drawLine(r.bottomLeft(), r.bottomRight());
      painter->restore();
    }
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = view_->Column(index.column()).Alignment | Qt::AlignVCenter;
    if (const TListView::TCustomDrawItem& customDraw = view_->OnCustomDrawItem()) {
      const QColor plain = option->palette.color(QPalette::Base);
      QColor background = plain;
      customDraw(index.row(), background);
      if (background != plain) {
        option->backgroundBrush = background;
      }
    }
  }

 private:
  TListView* view_;
};

}  // namespace

TListView::TListView(QWidget* parent, const QString& name, const QRect& place,
                     const std::vector<TListColumn>& columns)
    : QTreeWidget(parent), columns_(columns) {
  setObjectName(name);
  setGeometry(place);
  setRootIsDecorated(false);
  setIndentation(0);
  setUniformRowHeights(true);
  setItemsExpandable(false);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegate(new TReportDelegate(this));  // the view owns it

  setColumnCount(static_cast<int>(columns_.size()));
  QStringList captions;
  for (const TListColumn& c : columns_) {
    captions << c.Caption;
  }
  setHeaderLabels(captions);

  QHeaderView* h = header();
  h->setSectionsClickable(false);
  h->setSectionsMovable(false);
  h->setStretchLastSection(false);
  h->setMinimumSectionSize(0);
  for (int i = 0; i < columnCount(); ++i) {
    const TListColumn& c = columns_[static_cast<std::size_t>(i)];
    headerItem()->setTextAlignment(i, c.Alignment | Qt::AlignVCenter);
    const bool fixed = c.MaxWidth != 0 && c.MaxWidth == c.MinWidth;
    h->setSectionResizeMode(i, fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
    h->resizeSection(i, std::max(c.Width, c.MinWidth));
  }
  connect(h, &QHeaderView::sectionResized, this,
          [this](int column, int, int newWidth) { KeepWithinLimits(column, newWidth); });

  // The tick is recorded before the change is reported: whoever hears
  // Changed() may ask for TickedCount().
  connect(this, &QTreeWidget::itemChanged, this, [this](const QTreeWidgetItem* row) { NoteTick(row); });
  connect(this, &QTreeWidget::itemChanged, this, &TListView::NoteChange);
  connect(model(), &QAbstractItemModel::rowsInserted, this, &TListView::NoteChange);
  connect(model(), &QAbstractItemModel::rowsRemoved, this, &TListView::NoteChange);
  connect(model(), &QAbstractItemModel::modelReset, this, &TListView::NoteChange);
}

TListView::~TListView() {
  // The model goes with the base class and reports its rows gone on the way;
  // this part of the view is no longer there to hear it.
  disconnect(model(), nullptr, this, nullptr);
}

const TListColumn& TListView::Column(int index) const {
  return columns_[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(columns_.size()) - 1))];
}

void TListView::KeepWithinLimits(int column, int newWidth) {
  const TListColumn& c = Column(column);
  int width = std::max(newWidth, c.MinWidth);
  if (c.MaxWidth != 0) {
    width = std::min(width, c.MaxWidth);
  }
  if (width != newWidth) {
    header()->resizeSection(column, width);
  }
}

void TListView::SetGridLines(bool on) {
  grid_ = on;
  viewport()->update();
}

QTreeWidgetItem* TListView::AddRow(const QString& caption, const QStringList& subItems) {
  auto* item = new QTreeWidgetItem();
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                 Qt::ItemNeverHasChildren);
  item->setCheckState(0, Qt::Checked);
  item->setText(0, caption);
  for (int i = 0; i < subItems.size() && i + 1 < columnCount(); ++i) {
    item->setText(i + 1, subItems[i]);
  }
  // Filled before it joins the list, so the list reports one change for it.
  addTopLevelItem(item);  // the view owns its rows
  return item;
}

void TListView::SetRowOrder(const std::vector<QTreeWidgetItem*>& rows) {
  clearSelection();
  // The rows leave the list and come back in the new order: one removal and
  // one insertion for the whole list, whatever moved.
  [[maybe_unused]] const QList<QTreeWidgetItem*> taken = invisibleRootItem()->takeChildren();
  Q_ASSERT(static_cast<std::size_t>(taken.size()) == rows.size());
  addTopLevelItems(QList<QTreeWidgetItem*>(rows.begin(), rows.end()));
}

int TListView::HighlightedRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TListView::HighlightRow(int row) {
  if (QTreeWidgetItem* item = topLevelItem(row)) {
    setCurrentItem(item);
    scrollToItem(item);
  }
}

void TListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  const QModelIndex current = currentIndex();
  if (current.isValid() && current.parent() == parent && current.row() >= start && current.row() <= end) {
    selectionModel()->clear();
  }
  if (!parent.isValid()) {
    for (int row = start; row <= end; ++row) {
      tickedRows_.erase(topLevelItem(row));
    }
  }
  QTreeWidget::rowsAboutToBeRemoved(parent, start, end);
}

void TListView::rowsInserted(const QModelIndex& parent, int start, int end) {
  if (!parent.isValid()) {
    for (int row = start; row <= end; ++row) {
      NoteTick(topLevelItem(row));
    }
  }
  QTreeWidget::rowsInserted(parent, start, end);
}

void TListView::reset() {
  tickedRows_.clear();
  for (int row = 0; row < topLevelItemCount(); ++row) {
    NoteTick(topLevelItem(row));
  }
  QTreeWidget::reset();
}

void TListView::NoteTick(const QTreeWidgetItem* row) {
  if (row == nullptr) {
    return;
  }
  if (row->checkState(0) == Qt::Checked) {
    tickedRows_.insert(row);
  } else {
    tickedRows_.erase(row);
  }
}

void TListView::BeginUpdate() {
  if (updateDepth_++ == 0) {
    changedInUpdate_ = false;
    setUpdatesEnabled(false);
  }
}

void TListView::EndUpdate() {
  if (updateDepth_ == 0 || --updateDepth_ != 0) {
    return;
  }
  setUpdatesEnabled(true);  // repaints the whole list once
  if (changedInUpdate_) {
    changedInUpdate_ = false;
    emit Changed();
  }
}

void TListView::NoteChange() {
  if (updateDepth_ > 0) {
    changedInUpdate_ = true;
  } else {
    emit Changed();
  }
}

}  // namespace tarnwell::ui
