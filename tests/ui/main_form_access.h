// The tests' way into the window: its parts, its busy states and its jobs, as
// the window's own files see them.
#pragma once

#include "ui/main_form.h"
#include "ui/main_form_private.h"

namespace tarnwell::ui {

class TMainFormTestAccess {
 public:
  [[nodiscard]] static TMainFormPrivate& Inside(const TMainForm& form) { return *form.d_; }
};

// The inside of `form`.
[[nodiscard]] inline TMainFormPrivate& Inside(const TMainForm& form) { return TMainFormTestAccess::Inside(form); }

}  // namespace tarnwell::ui
