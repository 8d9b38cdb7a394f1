/*
 * Sizes labels to their text and shortens a long path in a label until it fits a given width.
 */
#include "ui/toolkit/fit_label.h"

#include "ui/toolkit/dock_layout.h"

#include <QLabel>

namespace tarnwell::ui {

namespace {

constexpr qsizetype kKeptHead = 12;
const QString kEllipsis = QStringLiteral("... ");

void SizeToText(QLabel& label) { label.resize(label.sizeHint().width(), label.height()); }

}  // namespace

void SetAutoSizeCaption(QLabel& label, const QString& text) {
  if (label.text() == text) {
    return;
  }
  label.setText(text);
  label.resize(text.isEmpty() ? 0 : label.sizeHint().width(), label.height());
  if (auto* dock = dynamic_cast<TDockLayout*>(label.parentWidget()->layout())) {
    dock->Rearrange();
  }
}

void FitLabelToWidth(QLabel& label, int available) {
  const QString text = label.text();
  SizeToText(label);
  const qsizetype length = text.size();
  for (qsizetype k = 1; label.width() > available && k <= length - kKeptHead; ++k) {
    // With a 40-character text, k = 1 keeps the first 12, then "... ", then the last 27; the final
    // pass, k = 28, leaves only the head and "... ".
    label.setText(text.left(kKeptHead) + kEllipsis + text.right(length - kKeptHead - k));
    SizeToText(label);
  }
}

}  // namespace tarnwell::ui
