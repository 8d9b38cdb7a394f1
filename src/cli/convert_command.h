// tarnwell-convert's work after its options are parsed.
#pragma once

#include "options.h"

namespace tarnwell::cli {

// Exit statuses of tarnwell-convert.
inline constexpr int kExitWritten = 0;
inline constexpr int kExitSaveFailed = 1;
inline constexpr int kExitUsage = 2;
// Written, but not every frame became a page.
inline constexpr int kExitIncomplete = 3;
// Stopped by a termination signal: 128 + its number (platform::ExitStatusForSignal).

// Gathers the inputs, checks the output path, runs the conversion job and returns the
// exit status. Messages go to stderr.
int RunConversion(const TOptions& options);

}  // namespace tarnwell::cli
