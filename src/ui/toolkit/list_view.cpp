/*
 * Builds the report-style list on a QTreeView. The constructor fixes row, selection and header
 * behaviour and installs a delegate that paints alignment, custom row backgrounds and grid lines
 * from the view's own settings. setModel gives each described column its resize mode and starting
 * width, and the header's resize signal then sends every later width change through
 * KeepWithinLimits. Highlight queries and moves go through the selection model, so each one checks
 * first that there is one.
 */
#include "ui/toolkit/list_view.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace tarnwell::ui {

namespace {

// Draws each cell in its column's alignment, on the background the list's
// custom-draw handler gives the row, and, when the view has grid lines on, a
// line on the cell's right and bottom edges.
class TReportDelegate final : public QStyledItemDelegate {
 public:
  explicit TReportDelegate(TListView* view) : QStyledItemDelegate(view), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    // The lines are drawn after the base paint so they sit on top of the cell. A right and a
    // bottom edge per cell add up to a full grid with no doubled lines.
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
    // Column clamps the index, so a model column past the described ones takes the last
    // description's alignment.
    option->displayAlignment = view_->Column(index.column()).Alignment | Qt::AlignVCenter;
    if (const TListView::TCustomDrawItem& customDraw = view_->OnCustomDrawItem()) {
      const QColor plain = option->palette.color(QPalette::Base);
      QColor background = plain;
      customDraw(index.row(), background);
      // The brush is set only when the handler changed the Base colour it was given, so a handler
      // that leaves the colour alone keeps whatever background the style would draw.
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
    : QTreeView(parent), columns_(columns) {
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

  QHeaderView* h = header();
  h->setSectionsClickable(false);
  h->setSectionsMovable(false);
  h->setStretchLastSection(false);
  h->setMinimumSectionSize(0);
  // Every width change, whether from a drag or from resizeSection, passes through
  // KeepWithinLimits; the new width is the third argument.
  connect(h, &QHeaderView::sectionResized, this,
          [this](int column, int, int newWidth) { KeepWithinLimits(column, newWidth); });
}

void TListView::setModel(QAbstractItemModel* model) {
  QTreeView::setModel(model);
  QHeaderView* h = header();
  // Only columns that are both described and present in the model are set up.
  for (int i = 0; i < static_cast<int>(columns_.size()) && i < h->count(); ++i) {
    const TListColumn& c = columns_[static_cast<std::size_t>(i)];
    // Example: MinWidth 40 and MaxWidth 40 give Fixed, so the column cannot be dragged. MaxWidth 0
    // means no cap, so the column stays Interactive.
    const bool fixed = c.MaxWidth != 0 && c.MaxWidth == c.MinWidth;
    h->setSectionResizeMode(i, fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
    // The starting width is never below the minimum: Width 20 with MinWidth 50 starts at 50. The
    // resize also fires sectionResized, so the maximum is applied as well.
    h->resizeSection(i, std::max(c.Width, c.MinWidth));
  }
  // A new selection model comes with the model, so the signal is connected here, after
  // QTreeView::setModel.
  if (selectionModel() != nullptr) {
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TListView::HighlightChanged);
  }
}

const TListColumn& TListView::Column(int index) const {
  // Example: with 3 columns, index -1 gives column 0 and index 9 gives column 2.
  return columns_[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(columns_.size()) - 1))];
}

void TListView::KeepWithinLimits(int column, int newWidth) {
  const TListColumn& c = Column(column);
  // Example: MinWidth 30 and MaxWidth 120, with a drag to 150, give 120, and the section is set
  // back to 120. That resize comes back here with 120 and stops, since no change is needed.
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

int TListView::HighlightedRow() const {
  if (selectionModel() == nullptr) {
    return -1;
  }
  const QModelIndexList rows = selectionModel()->selectedRows();
  // Single selection keeps at most one selected row, so the first entry is the highlight.
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TListView::HighlightRow(int row) {
  if (model() == nullptr || row < 0 || row >= model()->rowCount()) {
    return;
  }
  const QModelIndex index = model()->index(row, 0);
  // Under SelectRows this selects the whole row, which fires selectionChanged and so
  // HighlightChanged.
  setCurrentIndex(index);
  scrollTo(index);
}

void TListView::ClearHighlight() {
  if (selectionModel() != nullptr) {
    // clear() drops the current index as well as the selection.
    selectionModel()->clear();
  }
}

}  // namespace tarnwell::ui
