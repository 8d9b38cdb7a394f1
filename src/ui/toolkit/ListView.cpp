/*
 * Sets up a QTreeWidget as a flat, single-selection, non-editable report whose columns come from
 * TListColumn entries. A private delegate draws each cell in its column's alignment, plus optional
 * grid lines. The header's sectionResized signal is fed back through KeepWithinLimits, so user
 * drags keep to each column's minimum and maximum.
 */
#include "ui/toolkit/ListView.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace tarnwell::ui {

namespace {

// Draws each cell in its column's alignment (whoever fills the rows) and, when
// the view has grid lines on, a line on the cell's right and bottom edges.
class TReportDelegate final : public QStyledItemDelegate {
 public:
  explicit TReportDelegate(TListView* view) : QStyledItemDelegate(view), View(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    // Lines go only on the right and bottom edges, so neighbouring cells share one line instead of
    // drawing two.
    if (View->GridLines()) {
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
    // The column's alignment replaces any alignment the item itself carries.
    option->displayAlignment = View->Column(index.column()).Alignment | Qt::AlignVCenter;
  }

 private:
  TListView* View;
};

}  // namespace

TListView::TListView(QWidget* parent, const QString& name, const QRect& place,
                     const std::vector<TListColumn>& columns)
    : QTreeWidget(parent), Columns(columns) {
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

  setColumnCount(static_cast<int>(Columns.size()));
  QStringList captions;
  for (const TListColumn& c : Columns) {
    captions << c.Caption;
  }
  setHeaderLabels(captions);

  QHeaderView* h = header();
  h->setSectionsClickable(false);
  h->setSectionsMovable(false);
  h->setStretchLastSection(false);
  h->setMinimumSectionSize(0);
  for (int i = 0; i < columnCount(); ++i) {
    const TListColumn& c = Columns[static_cast<std::size_t>(i)];
    headerItem()->setTextAlignment(i, c.Alignment | Qt::AlignVCenter);
    // A column whose minimum and maximum are equal and non-zero cannot be dragged at all.
    const bool fixed = c.MaxWidth != 0 && c.MaxWidth == c.MinWidth;
    h->setSectionResizeMode(i, fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
    // A width below the minimum starts at the minimum, e.g. Width 20 with MinWidth 40 gives 40.
    h->resizeSection(i, std::max(c.Width, c.MinWidth));
  }
  connect(h, &QHeaderView::sectionResized, this,
          [this](int column, int, int newWidth) { KeepWithinLimits(column, newWidth); });
}

const TListColumn& TListView::Column(int index) const {
  // An out-of-range index falls back to the nearest column, so the delegate and the resize check
  // get a column for any index.
  return Columns[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(Columns.size()) - 1))];
}

void TListView::KeepWithinLimits(int column, int newWidth) {
  const TListColumn& c = Column(column);
  int width = std::max(newWidth, c.MinWidth);
  if (c.MaxWidth != 0) {
    width = std::min(width, c.MaxWidth);
  }
  // Resizing emits sectionResized again, but with a width already inside the limits, so the second
  // pass changes nothing. E.g. with limits 40–200 and a drag to 250, the section is set to 200 and
  // the repeat call stops there.
  if (width != newWidth) {
    header()->resizeSection(column, width);
  }
}

void TListView::SetGridLines(bool on) {
  Grid = on;
  viewport()->update();
}

QTreeWidgetItem* TListView::AddRow(const QString& caption, const QStringList& subItems) {
  auto* item = new QTreeWidgetItem(this);  // the view owns its rows
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                 Qt::ItemNeverHasChildren);
  item->setCheckState(0, Qt::Checked);
  item->setText(0, caption);
  // Sub-items beyond the last column are dropped: with 3 columns, only the first 2 of 4 sub-items
  // are shown.
  for (int i = 0; i < subItems.size() && i + 1 < columnCount(); ++i) {
    item->setText(i + 1, subItems[i]);
  }
  return item;
}

}  // namespace tarnwell::ui
