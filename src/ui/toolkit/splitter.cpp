/*
 * A vertical bar that, when dragged sideways, resizes the control on its left and takes width from
 * or gives it to the client control. A press records the pointer's screen x and the left control's
 * width. Each move turns the distance travelled into a new width through MoveTo, which clamps it
 * and asks a parent dock layout to rearrange.
 */
#include "ui/toolkit/splitter.h"

#include "ui/toolkit/dock_layout.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tarnwell::ui {

TSplitter::TSplitter(QWidget* parent, const QString& name, const QRect& place, QWidget* left,
                     QWidget* client)
    : QWidget(parent), left_(left), client_(client) {
  setObjectName(name);
  setGeometry(place);
  setCursor(Qt::SplitHCursor);
}

int TSplitter::MoveTo(int leftWidth) {
  // The client gives up width down to its minimum; the left control never goes
  // below its own.
  const int most = left_->width() + std::max(0, client_->width() - client_->minimumWidth());
  // Example: left 200 with minimum 100 and client 300 with minimum 250 give a most of 250, so a
  // request of 400 yields 250 and one of 50 yields 100. The outer max keeps the range valid when
  // the left minimum exceeds most.
  const int width = std::clamp(leftWidth, left_->minimumWidth(), std::max(left_->minimumWidth(), most));
  if (width != left_->width()) {
    left_->resize(width, left_->height());
    // Only a parent laid out by TDockLayout is rearranged; Moved is emitted in either case.
    if (auto* dock = dynamic_cast<TDockLayout*>(parentWidget()->layout())) {
      dock->Rearrange();
    }
    emit Moved();
  }
  return width;
}

void TSplitter::paintEvent(QPaintEvent*) {
  // The grip: a short column of dots in the middle of the bar.
  QPainter painter(this);
  const int cx = width() / 2;
  const int cy = height() / 2;
  // Seven dots, four pixels apart, each a 2×2 dark square with a light pixel at its lower right.
  for (int i = -3; i <= 3; ++i) {
    const int y = cy + i * 4;
    painter.fillRect(cx - 1, y, 2, 2, palette().color(QPalette::Dark));
    painter.fillRect(cx, y + 1, 1, 1, palette().color(QPalette::Light));
  }
}

void TSplitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    // The start position and the width at press time are kept, so each move is worked out from the
    // drag's start rather than by adding up steps.
    dragStartX_ = event->globalPosition().toPoint().x();
    dragStartWidth_ = left_->width();
  }
}

void TSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    MoveTo(dragStartWidth_ + event->globalPosition().toPoint().x() - dragStartX_);
  }
}

void TSplitter::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = false;
  }
}

}  // namespace tarnwell::ui
