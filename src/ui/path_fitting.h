// Shortening a path to the room a label has for it.
#pragma once

#include <QString>

class QFontMetrics;

namespace tarnwell::ui {

// `text` as it fits into `available` pixels in `metrics`: whole when it fits;
// otherwise characters are dropped one at a time from just after the first 12
// (a drive or the top folders), "... " standing in their place, until it fits or
// the tail is used up, so the start of the path and as long a tail as fits stay.
[[nodiscard]] QString FitPathToWidth(const QString& text, const QFontMetrics& metrics, int available);

}  // namespace tarnwell::ui
