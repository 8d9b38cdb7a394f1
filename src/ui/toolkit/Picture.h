// A picture: shows a pixmap (stretched to its size when asked) and reports
// clicks and mouse moves, for the window's clickable images.
#pragma once

#include <QLabel>

namespace tarnwell::ui {

class TImage : public QLabel {
  Q_OBJECT

 public:
  TImage(QWidget* parent, const QString& name, const QRect& place);

 signals:
  void Clicked();
  void MouseMoved(QPoint position);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace tarnwell::ui
