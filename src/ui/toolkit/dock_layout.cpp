/*
 * Places child controls along the parent's edges. AddDocked and addItem record each item with its
 * edge in entries_, which owns the items, and Qt calls setGeometry and minimumSize on layout
 * passes. setGeometry serves the edges in a fixed order, cutting each control off a shrinking free
 * rectangle. minimumSize adds up the same kept sizes, so the parent cannot get smaller than that
 * placement needs. Rearrange runs a pass at once instead of waiting for the event loop.
 */
#include "ui/toolkit/dock_layout.h"

#include <QWidget>

#include <algorithm>
#include <array>

namespace tarnwell::ui {

namespace {

// Top and bottom are served first, so they span the full width and the side controls get only the
// height left between them.
constexpr std::array kPlacingOrder = {TDock::Top, TDock::Bottom, TDock::Left, TDock::Right,
                                      TDock::Client};

// The least size of a docked control: what a panel's own docked children need,
// or else only the minimum set on the control itself (a plain control's size
// hint does not count, so a 4-pixel picture stays 4 pixels).
QSize LeastSize(const QLayoutItem& item) {
  const QWidget* w = item.widget();
  if (w == nullptr || w->layout() != nullptr) {
    return item.minimumSize();
  }
  return w->minimumSize();
}

// The size a docked control keeps along its docking axis: its own, but never
// below its least size.
int KeptWidth(const QLayoutItem& item) {
  const QWidget* w = item.widget();
  return std::max(w != nullptr ? w->width() : item.sizeHint().width(), LeastSize(item).width());
}

int KeptHeight(const QLayoutItem& item) {
  const QWidget* w = item.widget();
  return std::max(w != nullptr ? w->height() : item.sizeHint().height(), LeastSize(item).height());
}

}  // namespace

TDockLayout::TDockLayout(QWidget* parent, int margin) : QLayout(parent) {
  setContentsMargins(margin, margin, margin, margin);
  setSpacing(0);
}

TDockLayout::~TDockLayout() = default;

void TDockLayout::AddDocked(QWidget* widget, TDock dock) {
  addChildWidget(widget);
  entries_.push_back({std::make_unique<QWidgetItem>(widget), dock});
  // Marks cached sizes stale, so the next layout pass places the new control and recomputes the
  // minimum.
  invalidate();
}

void TDockLayout::Rearrange() {
  invalidate();
  if (QWidget* parent = parentWidget()) {
    // Places the controls now, in the parent's whole rectangle; updateGeometry lets the parent's
    // own layout learn that its minimum may have changed.
    setGeometry(parent->rect());
    parent->updateGeometry();
  }
}

void TDockLayout::addItem(QLayoutItem* item) {
  entries_.push_back({std::unique_ptr<QLayoutItem>(item), TDock::Client});
}

int TDockLayout::count() const { return static_cast<int>(entries_.size()); }

QLayoutItem* TDockLayout::itemAt(int index) const {
  if (index < 0 || index >= count()) {
    return nullptr;
  }
  return entries_[static_cast<std::size_t>(index)].Item.get();
}

QLayoutItem* TDockLayout::takeAt(int index) {
  if (index < 0 || index >= count()) {
    return nullptr;
  }
  const auto it = entries_.begin() + index;
  // Ownership passes to the caller: releasing before erasing keeps the unique_ptr from deleting
  // the item.
  QLayoutItem* item = it->Item.release();
  entries_.erase(it);
  return item;
}

QSize TDockLayout::minimumSize() const {
  // Top and bottom controls span the full width; left, right and client ones
  // share one row between them.
  int spanWidth = 0;
  int stackedHeight = 0;
  int rowWidth = 0;
  int rowHeight = 0;
  for (const TEntry& e : entries_) {
    // Hidden controls count as empty and take no room.
    if (e.Item->isEmpty()) {
      continue;
    }
    const QSize min = LeastSize(*e.Item);
    switch (e.Dock) {
      case TDock::Top:
      case TDock::Bottom:
        spanWidth = std::max(spanWidth, min.width());
        stackedHeight += KeptHeight(*e.Item);
        break;
      case TDock::Left:
      case TDock::Right:
        rowWidth += KeptWidth(*e.Item);
        rowHeight = std::max(rowHeight, min.height());
        break;
      case TDock::Client:
        rowWidth += min.width();
        rowHeight = std::max(rowHeight, min.height());
        break;
    }
  }
  const QMargins m = contentsMargins();
  // Example: a top control 30 high, a left one 100 wide needing 50 in height, a client needing 20
  // by 40, and margin 2 give width max(top's least width, 120) + 4 and height 30 + 50 + 4 = 84.
  return {std::max(spanWidth, rowWidth) + m.left() + m.right(),
          stackedHeight + rowHeight + m.top() + m.bottom()};
}

QSize TDockLayout::sizeHint() const { return minimumSize(); }

void TDockLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  QRect free = rect.marginsRemoved(contentsMargins());
  for (const TDock dock : kPlacingOrder) {
    for (const TEntry& e : entries_) {
      if (e.Dock != dock || e.Item->isEmpty()) {
        continue;
      }
      QLayoutItem& item = *e.Item;
      switch (dock) {
        case TDock::Top: {
          // Each size is capped at what is still free, so in a parent that is too small the later
          // controls get zero height or width instead of spilling past the edge.
          const int h = std::min(KeptHeight(item), free.height());
          item.setGeometry(QRect(free.left(), free.top(), free.width(), h));
          free.setTop(free.top() + h);
          break;
        }
        case TDock::Bottom: {
          const int h = std::min(KeptHeight(item), free.height());
          // QRect's bottom is inclusive, hence the + 1: with free from y 0 to 99 and h 20, the
          // control takes y 80 to 99 and free then ends at 79.
          item.setGeometry(QRect(free.left(), free.bottom() + 1 - h, free.width(), h));
          free.setBottom(free.bottom() - h);
          break;
        }
        case TDock::Left: {
          const int w = std::min(KeptWidth(item), free.width());
          item.setGeometry(QRect(free.left(), free.top(), w, free.height()));
          free.setLeft(free.left() + w);
          break;
        }
        case TDock::Right: {
          const int w = std::min(KeptWidth(item), free.width());
          item.setGeometry(QRect(free.right() + 1 - w, free.top(), w, free.height()));
          free.setRight(free.right() - w);
          break;
        }
        case TDock::Client:
          // A client control takes all that is left, and every client entry gets this same
          // rectangle.
          item.setGeometry(free);
          break;
      }
    }
  }
}

}  // namespace tarnwell::ui
