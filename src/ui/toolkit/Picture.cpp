#include "ui/toolkit/Picture.h"

#include <QMouseEvent>

namespace tarnwell::ui {

TImage::TImage(QWidget* parent, const QString& name, const QRect& place) : QLabel(parent) {
  setObjectName(name);
  setGeometry(place);
  setMouseTracking(true);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit Clicked();
  }
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
  QLabel::mouseMoveEvent(event);
  emit MouseMoved(event->position().toPoint());
}

}  // namespace tarnwell::ui
