// The window program's single-instance check, run before any window exists.
#pragma once

#include "platform/single_instance.h"

#include <memory>

namespace tarnwell::app {

// The name the running copy is known by: the product's name.
inline constexpr const char* kInstanceName = "Tarnwell";

// Takes the single-instance guard. When another copy of the program runs (or the
// guard cannot be taken), tells the user so in a warning box centred on the
// screen and returns nullptr: this copy then ends without a window. Needs a
// QApplication. The guard is held until the returned object goes.
[[nodiscard]] std::unique_ptr<platform::TSingleInstance> ClaimSingleInstance();

}  // namespace tarnwell::app
