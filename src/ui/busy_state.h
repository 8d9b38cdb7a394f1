// The two kinds of job that put the window into a busy state.
#pragma once

namespace tarnwell::ui {

enum class TBusyKind { Conversion, Reading };

}  // namespace tarnwell::ui
