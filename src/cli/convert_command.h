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
// Written, but reading it back (--verify) found a page that differs from its frame.
inline constexpr int kExitVerifyFailed = 4;
// Stopped by a termination signal: 128 + its number (platform::ExitStatusForSignal).

// Of two exit statuses of files (kExitWritten, kExitIncomplete, kExitSaveFailed,
// kExitVerifyFailed), the worse: 4, then 1, then 3, then 0.
int WorseExitStatus(int a, int b);

// Gathers the inputs, checks the output path (or, with --each, the folder and every
// document's path in it), runs the conversion job and returns the exit status.
// `dates` are the documents' dates (DatePolicyFor). Messages go to stderr.
int RunConversion(const TOptions& options, const jobs::TDatePolicy& dates);

}  // namespace tarnwell::cli
