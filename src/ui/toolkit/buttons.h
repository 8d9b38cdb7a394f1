// Buttons and check boxes whose focus frame can be switched off: the frame is
// then not drawn even while the control has the keyboard focus. Qt's own draw
// the frame whenever they have the focus. A check box's accessible name is its
// caption, a button's too unless it is given another.
#pragma once

#include <QCheckBox>
#include <QPushButton>

namespace tarnwell::ui {

class TButton : public QPushButton {
  Q_OBJECT

 public:
  TButton(QWidget* parent, const QString& name, const QString& caption);

  void SetShowFocus(bool show);
  [[nodiscard]] bool ShowFocus() const { return focusFrame_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool focusFrame_ = true;
};

class TCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  TCheckBox(QWidget* parent, const QString& name, const QString& caption);

  void SetShowFocus(bool show);
  [[nodiscard]] bool ShowFocus() const { return focusFrame_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool focusFrame_ = true;
};

}  // namespace tarnwell::ui
