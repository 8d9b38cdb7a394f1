// The program's one built-in look, and the style of its hints.
#pragma once

#include <QString>

class QApplication;

namespace tarnwell::ui {

// Puts the look on the whole application: Qt's Fusion style, a calm palette
// of slightly desaturated greys and blues, and the pale-yellow hint style. The
// font stays the desktop's. Call once, after the QApplication exists and before
// any window is created.
void ApplyLook(QApplication& app);

// Turns a hint text into what the hint renderer shows: line breaks (CR LF or
// LF) become <br>; <b> tags are kept and rendered. A text without breaks is
// returned unchanged.
[[nodiscard]] QString HintHtml(const QString& hint);

}  // namespace tarnwell::ui
