// A panel: a plain container with an optional one-pixel raised border and an
// optional caption centred in it (seen where no child covers it).
#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

namespace tarnwell::ui {

enum class TBorder { Raised, None };

class TPanel : public QFrame {
  Q_OBJECT

 public:
  // name becomes the object name. The panel starts at the given place.
  TPanel(QWidget* parent, const QString& name, const QRect& place, TBorder border);

  void SetCaption(const QString& caption);
  [[nodiscard]] const QString& Caption() const { return captionText_; }
  void SetCaptionColor(const QColor& color);

  // Width of the border, the margin inside which docked children are placed.
  [[nodiscard]] int BorderWidth() const { return border_ == TBorder::Raised ? 1 : 0; }

 signals:
  void Resized();
  void MouseMoved(QPoint position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  TBorder border_;
  QString captionText_;
  QColor captionColor_;
};

}  // namespace tarnwell::ui
