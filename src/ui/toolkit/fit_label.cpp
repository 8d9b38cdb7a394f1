#include "ui/toolkit/fit_label.h"

#include <QLabel>

namespace tarnwell::ui {

namespace {

constexpr qsizetype kKeptHead = 12;
const QString kEllipsis = QStringLiteral("... ");

void SizeToText(QLabel& label) { label.resize(label.sizeHint().width(), label.height()); }

}  // namespace

void FitLabelToWidth(QLabel& label, int available) {
  const QString text = label.text();
  SizeToText(label);
  const qsizetype length = text.size();
  for (qsizetype k = 1; label.width() > available && k <= length - kKeptHead; ++k) {
    label.setText(text.left(kKeptHead) + kEllipsis + text.right(length - kKeptHead - k));
    SizeToText(label);
  }
}

}  // namespace tarnwell::ui
