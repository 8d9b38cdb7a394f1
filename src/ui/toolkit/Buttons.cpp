/*
 * A push button and a check box that can hide their focus frame: while FocusFrame is off, each
 * repaints itself with the focus flag cleared from its style option, and keyboard focus itself is
 * left alone.
 */
#include "ui/toolkit/Buttons.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tarnwell::ui {

TButton::TButton(QWidget* parent, const QString& name, const QRect& place, const QString& caption)
    : QPushButton(caption, parent) {
  setObjectName(name);
  setGeometry(place);
  // Without this, the button becomes the default while it has focus in a dialog, and Enter would
  // press it.
  setAutoDefault(false);
}

void TButton::SetShowFocus(bool show) {
  FocusFrame = show;
  update();
}

void TButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  if (!FocusFrame) {
    option.state &= ~QStyle::State_HasFocus;
  }
  painter.drawControl(QStyle::CE_PushButton, option);
}

TCheckBox::TCheckBox(QWidget* parent, const QString& name, const QRect& place, const QString& caption)
    : QCheckBox(caption, parent) {
  setObjectName(name);
  setGeometry(place);
}

void TCheckBox::SetShowFocus(bool show) {
  FocusFrame = show;
  update();
}

void TCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  if (!FocusFrame) {
    option.state &= ~QStyle::State_HasFocus;
  }
  painter.drawControl(QStyle::CE_CheckBox, option);
}

}  // namespace tarnwell::ui
