#include "ui/colorize.h"

#include <algorithm>

namespace tarnwell::ui {

namespace {

// channel * percent / 100 in whole numbers, halves to even, at most 255. Done in
// integers so that a half is exact (234.5 is a tie, not 234.4999...).
int ScaleChannel(int channel, int percent) {
  const int product = channel * percent;
  int scaled = product / 100;
  const int rest = product % 100;
  if (rest > 50 || (rest == 50 && scaled % 2 != 0)) {
    ++scaled;
  }
  return std::min(scaled, 255);
}

}  // namespace

QColor ScaleColor(const QColor& color, std::uint8_t percent) {
  const QColor rgb = color.toRgb();
  return QColor(ScaleChannel(rgb.red(), percent), ScaleChannel(rgb.green(), percent),
                ScaleChannel(rgb.blue(), percent), rgb.alpha());
}

}  // namespace tarnwell::ui
