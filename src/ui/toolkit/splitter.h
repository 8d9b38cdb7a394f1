// A splitter bar between a control docked on its left and the client control
// on its right. dragging_ it changes the left control's width within both
// controls' minimum widths.
#pragma once

#include <QWidget>

namespace tarnwell::ui {

class TSplitter : public QWidget {
  Q_OBJECT

 public:
  // left and client are siblings of the splitter in a docking parent; neither
  // is owned.
  TSplitter(QWidget* parent, const QString& name, const QRect& place, QWidget* left,
            QWidget* client);

  // Gives the left control the width asked for, as far as the two minimum
  // widths allow, and re-docks the parent. Returns the width it got.
  int MoveTo(int leftWidth);

 signals:
  void Moved();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QWidget* left_;
  QWidget* client_;
  int dragStartX_ = 0;
  int dragStartWidth_ = 0;
  bool dragging_ = false;
};

}  // namespace tarnwell::ui
