// A scaling image view: shows one image centred at an explicit scale factor,
// resampled nearest-neighbour, on a flat background. It only ever shrinks a
// picture: a scale above 1 is taken as 1.
#pragma once

#include <QImage>
#include <QWidget>

namespace tarnwell::ui {

class TImageView : public QWidget {
  Q_OBJECT

 public:
  // `background` fills what the picture leaves free.
  TImageView(QWidget* parent, const QColor& background);

  // The view keeps the image (QImage shares its pixels; no copy is made).
  void SetImage(QImage image);
  [[nodiscard]] const QImage& Image() const { return picture_; }
  // Scales above 1 become 1; zero, negative and non-finite scales are ignored.
  void SetScale(double scale);
  [[nodiscard]] double Scale() const { return scale_; }

  // Where the image is drawn: its size times the scale and its offset from the
  // view's edges, each rounded to the nearest whole pixel, halves to even. An
  // overlay given this rectangle covers the picture exactly. Empty without an
  // image.
  [[nodiscard]] QRect PictureRect() const;
  // The same rule for any view and picture size.
  [[nodiscard]] static QRect CentredRect(QSize view, QSize picture, double scale);

 signals:
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage picture_;
  double scale_ = 1.0;
};

}  // namespace tarnwell::ui
