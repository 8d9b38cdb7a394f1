// The window's faces, by the names of the faces the design was drawn with.
//
// The design names "MS Sans Serif" and "Tahoma" at negative heights, that is at
// character heights in pixels. Neither face exists here, so each maps to the
// nearest narrow sans-serif face the machine has, at the same pixel size, so
// captions keep roughly the room the design gave them.
#pragma once

#include <QFont>

namespace tarnwell::ui {

enum class TFace { MsSansSerif, Tahoma };

// A font of the face at the given pixel height (the design's height without
// its minus sign), optionally bold.
[[nodiscard]] QFont MakeFont(TFace face, int pixelHeight, bool bold = false);

}  // namespace tarnwell::ui
