// The two kinds of job that put the window into a busy state (the busy state
// itself is kept by TJobRunner).
#pragma once

namespace tarnwell::ui {

enum class TBusyKind { Conversion, Reading };

}  // namespace tarnwell::ui
