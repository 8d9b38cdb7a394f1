/*
 * Paints one image centred at a scale factor the caller sets, without smoothing, over a filled
 * background, and reports each resize through Resized.
 */
#include "ui/toolkit/ImageView.h"

#include <QPainter>

#include <cmath>

namespace tarnwell::ui {

TImageView::TImageView(QWidget* parent, const QString& name, const QRect& place) : QWidget(parent) {
  setObjectName(name);
  setGeometry(place);
  setAutoFillBackground(true);
  // The system's scroll-bar colour, a light grey.
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(200, 200, 200));
  setPalette(p);
}

void TImageView::SetImage(QImage image) {
  Picture = std::move(image);
  update();
}

void TImageView::SetScale(double scale) {
  // Zero, negative, NaN and infinite scales are ignored, and the old factor stays.
  if (scale > 0 && std::isfinite(scale)) {
    ScaleFactor = scale;
    update();
  }
}

void TImageView::paintEvent(QPaintEvent*) {
  if (Picture.isNull()) {
    return;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QSizeF size(Picture.width() * ScaleFactor, Picture.height() * ScaleFactor);
  // E.g. a 100×50 image at scale 2 in a 300×200 view lands at (50, 50) with size 200×100; a larger
  // image gets negative offsets and is clipped evenly on both sides.
  const QRectF target((width() - size.width()) / 2.0, (height() - size.height()) / 2.0, size.width(),
                      size.height());
  painter.drawImage(target, Picture);
}

void TImageView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit Resized();
}

}  // namespace tarnwell::ui
