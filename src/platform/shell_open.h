// Opening a file or an address with the desktop's preferred program.
#pragma once

#include <string>

namespace tarnwell::platform {

// Asks the desktop to open `target` (a file path, a web address or a mailto: address)
// with its preferred program, through `xdg-open`. The target is passed as one argument
// of an argument vector, never through a shell, so no character of it is interpreted.
// The call does not wait for the viewer and reports nothing: a desktop without
// `xdg-open`, or a target it cannot open, is silently ignored. The child is reaped in
// the background so it never lingers as a zombie.
void OpenWithShell(const std::string& target) noexcept;

}  // namespace tarnwell::platform
