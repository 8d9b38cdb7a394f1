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
  // The move is this picture's alone: a label leaves it to its parent, whose
  // own mouse-move handler would then undo what this one did.
  event->accept();
  emit MouseMoved(event->position().toPoint());
}

}  // namespace tarnwell::ui
