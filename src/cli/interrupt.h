// Ctrl+C as the conversion's stop request.
#pragma once

#include <atomic>

namespace tarnwell::cli {

// Installs a SIGINT handler that sets the returned flag and then restores the default
// action, so a first Ctrl+C asks the job to stop after the current file and a second
// one ends the program at once (nothing has been written by then: the job writes only
// after its last row). The flag lives as long as the program.
const std::atomic<bool>& InstallStopOnInterrupt();

}  // namespace tarnwell::cli
