// Colour scaling for the list's tint of alternate rows.
#pragma once

#include <QColor>

#include <cstdint>

namespace tarnwell::ui {

// The colour whose red, green and blue are each the input's channel times
// `percent` / 100, rounded to the nearest whole number with halves going to the
// even neighbour. `color` is taken as a plain red-green-blue value; its alpha is
// kept. Channels that would exceed 255 (a percentage above 100) stay at 255.
[[nodiscard]] QColor ScaleColor(const QColor& color, std::uint8_t percent);

}  // namespace tarnwell::ui
