/*
 * Draws the bar's panels from widths_ and works out where each panel lies. PanelRect sums the
 * widths before a panel to find its left edge, and both the width query and painting go through
 * it.
 */
#include "ui/toolkit/status_bar.h"

#include <QPainter>

#include <algorithm>

namespace tarnwell::ui {

TStatusBar::TStatusBar(QWidget* parent, const QString& name, int height, std::vector<int> panelWidths)
    : QStatusBar(parent), widths_(std::move(panelWidths)) {
  setObjectName(name);
  setFixedHeight(height);
  setSizeGripEnabled(true);
}

// For example, take widths {100, 50, 80} in a bar 300 wide: panel 2 starts at 150 and is 150 wide,
// and its own 80 is unused; in a bar 120 wide it is 0 wide.
QRect TStatusBar::PanelRect(int index) const {
  int left = 0;
  for (int i = 0; i < index; ++i) {
    left += widths_[static_cast<std::size_t>(i)];
  }
  const bool last = index == PanelCount() - 1;
  const int w = last ? std::max(0, width() - left) : widths_[static_cast<std::size_t>(index)];
  return {left, 0, w, height()};
}

int TStatusBar::PanelWidth(int index) const {
  if (index < 0 || index >= PanelCount()) {
    return 0;
  }
  return PanelRect(index).width();
}

void TStatusBar::SetPanelWidth(int index, int width) {
  if (index >= 0 && index < PanelCount()) {
    widths_[static_cast<std::size_t>(index)] = std::max(0, width);
    update();
  }
}

void TStatusBar::paintEvent(QPaintEvent*) {
  // Each panel a shallow sunken box with a 2-pixel gap after it.
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, 0, width(), 0);
  for (int i = 0; i < PanelCount(); ++i) {
    const QRect r = PanelRect(i).adjusted(0, 2, -3, -2);
    if (r.width() <= 0) {
      continue;
    }
    // Mid on the top and left edges and Light on the bottom and right edges make the box look
    // pressed in.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
  }
}

}  // namespace tarnwell::ui
