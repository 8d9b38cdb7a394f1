// The window program's command line, read before Qt starts, so that --help,
// --version and a usage error are answered on the terminal even where no display
// can be opened (Qt ends the program when it finds none).
//
//   tarnwell [--screenshot FILE] [FILE-OR-FOLDER...]
//
// Qt's own options (-platform NAME, -style NAME, -reverse, ...) are let through
// with their values: QApplication takes them out of argv itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarnwell::app {

// The exit status of a command line that cannot be used.
inline constexpr int kExitUsage = 2;

struct TCommandLine {
  enum class TAction { Run, Help, Version, UsageError };
  TAction Action = TAction::Run;
  std::string Problem;                    // UsageError: what is wrong, in one line
  std::optional<std::string> Screenshot;  // --screenshot FILE: where the PNG goes
  std::vector<std::string> Paths;         // files and folders, in the order given
};

// Reads the arguments after the program name. Options and paths may be mixed; "--"
// ends the options, and a lone "-" is a path. --screenshot takes its value as the
// next argument or after "=" (the last one given counts). -h and --help ask for
// the help text, -v and --version for the version; the first problem met (an
// unknown option, a missing value) makes the whole line a usage error.
[[nodiscard]] TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The --help text, every option the program takes and its exit statuses.
[[nodiscard]] std::string HelpText();
// The --version line: "tarnwell (Tarnwell) <version>".
[[nodiscard]] std::string VersionText();

// Writes what a command line that needs no window asks for (the help text or the
// version to stdout, a usage error and a hint to stderr) and returns the exit
// status; std::nullopt when the window is to start.
[[nodiscard]] std::optional<int> AnswerWithoutWindow(const TCommandLine& commandLine);

}  // namespace tarnwell::app
