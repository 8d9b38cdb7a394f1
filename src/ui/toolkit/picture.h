// A picture: shows a pixmap (stretched to its size when asked) or a short
// text and reports clicks and mouse moves, for the window's clickable images.
//
// A picture its owner gives a focus policy is a control: it takes the keyboard
// focus (drawn as a focus frame), Space or Enter click it, and assistive tools
// see a button (a link when it shows text) that they can press. Any other
// picture is an image to them.
#pragma once

#include <QLabel>

namespace tarnwell::ui {

class TImage : public QLabel {
  Q_OBJECT

 public:
  TImage(QWidget* parent, const QString& name, const QRect& place);

  // What a click does: emits Clicked().
  void Click();
  // Whether the picture works as a control (see above).
  [[nodiscard]] bool Pressable() const { return focusPolicy() != Qt::NoFocus; }

 signals:
  void Clicked();
  void MouseMoved(QPoint position);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tarnwell::ui
