// The terminal a console program writes its progress to.
#pragma once

#include <cstddef>
#include <optional>

namespace tarnwell::platform {

// True when the program's standard error is a terminal (not a file or a pipe).
bool StandardErrorIsTerminal();

// The width in columns of the terminal on standard error; nothing when standard
// error is no terminal or the terminal does not say (reports a width of 0).
std::optional<std::size_t> StandardErrorColumns();

}  // namespace tarnwell::platform
