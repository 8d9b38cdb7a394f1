/*
 * Paints the panel's bevel and centred caption over QFrame's filled background, and passes on
 * resizes and mouse moves as signals for its owner to react to.
 */
#include "ui/toolkit/panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace tarnwell::ui {

TPanel::TPanel(QWidget* parent, const QString& name, const QRect& place, TBorder border)
    : QFrame(parent), border_(border), captionColor_(palette().color(QPalette::WindowText)) {
  setObjectName(name);
  setGeometry(place);
  setAutoFillBackground(true);
}

void TPanel::SetCaption(const QString& caption) {
  // Repaints only when the text really changes.
  if (caption != captionText_) {
    captionText_ = caption;
    update();
  }
}

void TPanel::SetCaptionColor(const QColor& color) {
  captionColor_ = color;
  update();
}

void TPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  if (border_ == TBorder::Raised) {
    // A flat, calm bevel: light upper-left, mid lower-right.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
  }
  if (!captionText_.isEmpty()) {
    // A disabled panel ignores the chosen colour and uses the palette's disabled text colour.
    painter.setPen(isEnabled() ? captionColor_ : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, captionText_);
  }
}

void TPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  emit Resized();
}

void TPanel::mouseMoveEvent(QMouseEvent* event) {
  QFrame::mouseMoveEvent(event);
  emit MouseMoved(event->position().toPoint());
}

}  // namespace tarnwell::ui
