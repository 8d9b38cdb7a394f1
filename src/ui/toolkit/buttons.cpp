/*
 * A push button and a check box whose focus frame can be turned off. Each paintEvent fills a style
 * option as Qt would and passes it to one shared drawing helper. That helper clears the focus flag
 * before the style draws the control, and SetShowFocus stores the choice and schedules a repaint.
 */
#include "ui/toolkit/buttons.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tarnwell::ui {

namespace {

// Draws a button-like control from its style option, leaving out the focus frame
// when the control has it switched off.
void DrawWithFocusFrame(QWidget* control, QStyle::ControlElement element, QStyleOptionButton option,
                        bool focusFrame) {
  if (!focusFrame) {
    // The option arrives by value, so only this copy loses the flag; the widget keeps its real
    // focus and key handling, and the style just sees an unfocused control.
    option.state &= ~QStyle::State_HasFocus;
  }
  QStylePainter painter(control);
  painter.drawControl(element, option);
}

}  // namespace

TButton::TButton(QWidget* parent, const QString& name, const QString& caption) : QPushButton(caption, parent) {
  setObjectName(name);
  setAutoDefault(false);
}

void TButton::SetShowFocus(bool show) {
  focusFrame_ = show;
  update();
}

void TButton::paintEvent(QPaintEvent*) {
  QStyleOptionButton option;
  initStyleOption(&option);
  DrawWithFocusFrame(this, QStyle::CE_PushButton, option, focusFrame_);
}

TCheckBox::TCheckBox(QWidget* parent, const QString& name, const QString& caption) : QCheckBox(caption, parent) {
  setObjectName(name);
}

void TCheckBox::SetShowFocus(bool show) {
  focusFrame_ = show;
  update();
}

void TCheckBox::paintEvent(QPaintEvent*) {
  QStyleOptionButton option;
  initStyleOption(&option);
  DrawWithFocusFrame(this, QStyle::CE_CheckBox, option, focusFrame_);
}

}  // namespace tarnwell::ui
