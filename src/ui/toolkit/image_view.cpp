/*
 * Draws one picture centred in the view at a shrink factor. PictureRect gives the same rounded
 * rectangle that paintEvent draws into, so overlays can line up with it.
 */
#include "ui/toolkit/image_view.h"

#include <QPainter>

#include <cmath>

namespace tarnwell::ui {

namespace {

// Nearest whole number, halves to even (the default rounding mode).
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

TImageView::TImageView(QWidget* parent, const QColor& background) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, background);
  setPalette(p);
}

void TImageView::SetImage(QImage image) {
  picture_ = std::move(image);
  update();
}

void TImageView::SetScale(double scale) {
  if (scale > 0 && std::isfinite(scale)) {
    scale_ = std::min(scale, 1.0);
    update();
  }
}

QRect TImageView::CentredRect(QSize view, QSize picture, double scale) {
  const int width = RoundEven(picture.width() * scale);
  const int height = RoundEven(picture.height() * scale);
  // Example: a 50 by 30 picture at scale 0.5 in a 100 by 80 view gives 25 by 15 at x 38 (37.5
  // rounds to even) and y 32 (32.5 rounds to even).
  return {RoundEven((view.width() - width) / 2.0), RoundEven((view.height() - height) / 2.0), width, height};
}

QRect TImageView::PictureRect() const {
  if (picture_.isNull()) {
    return {};
  }
  return CentredRect(size(), picture_.size(), scale_);
}

void TImageView::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) {
    // The background colour is still shown, since auto-fill paints it before paintEvent runs.
    return;
  }
  QPainter painter(this);
  // Nearest-neighbour: every screen pixel shows one picture pixel, unblended.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(PictureRect(), picture_);
}

void TImageView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit Resized();
}

}  // namespace tarnwell::ui
