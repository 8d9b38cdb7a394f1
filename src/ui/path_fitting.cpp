/*
 * Shortens a path for a label, keeping its head and as long a tail as fits.
 */
#include "ui/path_fitting.h"

#include <QFontMetrics>

namespace tarnwell::ui {

namespace {

constexpr qsizetype kKeptHead = 12;
const QString kEllipsis = QStringLiteral("... ");

}  // namespace

QString FitPathToWidth(const QString& text, const QFontMetrics& metrics, int available) {
  QString shown = text;
  const qsizetype length = text.size();
  // k counts the dropped characters: with 40 characters the tail shrinks from 27 to 0, and then
  // the loop stops.
  for (qsizetype k = 1; metrics.horizontalAdvance(shown) > available && k <= length - kKeptHead; ++k) {
    shown = text.left(kKeptHead) + kEllipsis + text.right(length - kKeptHead - k);
  }
  return shown;
}

}  // namespace tarnwell::ui
