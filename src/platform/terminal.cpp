/*
 * Both queries go straight to descriptor 2. The width comes from the TIOCGWINSZ ioctl, which fails
 * where standard error is no terminal.
 */
#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace tarnwell::platform {

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

std::optional<std::size_t> StandardErrorColumns() {
  winsize size {};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  return std::nullopt;
}

}  // namespace tarnwell::platform
