// A scaling image view: shows one image centred at an explicit scale factor,
// resampled nearest-neighbour, on a flat background.
#pragma once

#include <QImage>
#include <QWidget>

namespace tarnwell::ui {

class TImageView : public QWidget {
  Q_OBJECT

 public:
  TImageView(QWidget* parent, const QString& name, const QRect& place);

  void SetImage(QImage image);
  [[nodiscard]] const QImage& Image() const { return Picture; }
  void SetScale(double scale);
  [[nodiscard]] double Scale() const { return ScaleFactor; }

 signals:
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage Picture;
  double ScaleFactor = 1.0;
};

}  // namespace tarnwell::ui
