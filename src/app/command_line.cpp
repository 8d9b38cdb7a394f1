/*
 * Turns the program's arguments into a TCommandLine and answers help, version and usage errors
 * before any window opens. ParseCommandLine walks the arguments once. Plain words, and everything
 * after "--", become paths; the program's own options set flags or the screenshot file; options
 * QApplication consumes are stepped over using the kQtOptions table. The same table feeds the help
 * text through QtOptionList. AnswerWithoutWindow then prints the chosen text and gives an exit
 * status, or gives nullopt when the window should run.
 */
#include "app/command_line.h"

#include "tarnwell/build_info.h"

#include <cstdio>
#include <string_view>
#include <utility>

namespace tarnwell::app {

namespace {

// The options QApplication takes out of argv before the program sees them, with
// one dash or two. Value options take the next argument; those marked so also
// take "-name=VALUE". Qt leaves an option it does not know to the program.
struct TQtOption {
  std::string_view Name;   // without its dashes
  std::string_view Value;  // the value's name in the help text; empty for a flag
  // When true, "-name=VALUE" is accepted; otherwise the value is only taken from the next
  // argument.
  bool InlineValue = false;
  bool X11Only = false;    // read by the X11 platform plug-in only
};

// The order here is the order the options appear in the help text.
constexpr TQtOption kQtOptions[] = {
    {"platform", "NAME"},
    {"platformpluginpath", "PATH"},
    {"platformtheme", "NAME"},
    {"plugin", "NAME"},
    {"qwindowgeometry", "GEOMETRY"},
    {"qwindowtitle", "TITLE"},
    {"qwindowicon", "FILE"},
    {"reverse", ""},
    {"session", "ID"},
    {"style", "NAME", true},
    {"stylesheet", "FILE", true},
    {"widgetcount", ""},
    {"display", "DISPLAY", false, true},
    {"geometry", "GEOMETRY", false, true},
    {"title", "TITLE", false, true},
    {"icon", "FILE", false, true},
    {"name", "NAME", false, true},
    {"visual", "ID", false, true},
    {"nograb", "", false, true},
    {"dograb", "", false, true},
};

// The match is exact and case-sensitive on the name without dashes. A null result means the
// argument is not a Qt option, and the parser treats it as unknown.
const TQtOption* FindQtOption(std::string_view name) {
  for (const TQtOption& option : kQtOptions) {
    if (option.Name == name) {
      return &option;
    }
  }
  return nullptr;
}

// "-name VALUE" (or "-name" for a flag), as the help text shows a Qt option.
std::string Synopsis(const TQtOption& option) {
  // Built by appending: GCC 12 reports a false -Wrestrict on "-" + std::string.
  std::string text = "-";
  text.append(option.Name);
  if (!option.Value.empty()) {
    text.append(" ").append(option.Value);
  }
  return text;
}

// Qt's options of one kind (those of the X11 plug-in, or the others), an
// indented list broken before column 80.
std::string QtOptionList(bool x11Only) {
  std::string list;
  std::string line;
  for (const TQtOption& option : kQtOptions) {
    if (option.X11Only != x11Only) {
      continue;
    }
    // The comma goes on before any line break, so a broken line ends with a comma and the next
    // line starts with an item.
    if (!line.empty()) {
      line += ",";
    }
    const std::string item = Synopsis(option);
    // A line breaks when adding a space and the item would pass 79 characters, so every line,
    // two-space indent included, stays under column 80.
    if (!line.empty() && line.size() + 1 + item.size() > 79) {
      list += line + "\n";
      line.clear();
    }
    // The first item on each line gets the two-space indent; later items get a single space after
    // the comma.
    line += (line.empty() ? "  " : " ") + item;
  }
  // The last, unfinished line is always added. With no matching options, the result is just "\n".
  return list + line + "\n";
}

TCommandLine UsageError(std::string problem) {
  TCommandLine commandLine;
  commandLine.Action = TCommandLine::TAction::UsageError;
  commandLine.Problem = std::move(problem);
  return commandLine;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  TCommandLine commandLine;
  bool help = false;
  bool version = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" counts as a path, as does anything without a leading dash and every argument
    // after "--".
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      commandLine.Paths.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // Help and version are only recorded here. A later unknown option still ends in a usage error,
    // and help is chosen over version once the loop finishes.
    if (argument == "-h" || argument == "--help") {
      help = true;
      continue;
    }
    if (argument == "-v" || argument == "--version") {
      version = true;
      continue;
    }
    if (argument == "--screenshot") {
      // The value is the next argument whatever it looks like; a trailing --screenshot with
      // nothing after it is a usage error.
      if (i + 1 == arguments.size()) {
        return UsageError("option --screenshot needs a value");
      }
      commandLine.Screenshot = arguments[++i];
      continue;
    }
    if (argument.starts_with("--screenshot=")) {
      // Thirteen is the length of "--screenshot=", and an empty value after the "=" is kept as
      // given.
      commandLine.Screenshot = argument.substr(13);
      continue;
    }
    // Qt reads its options with one dash or two.
    const std::string_view name =
        std::string_view(argument).substr(argument.starts_with("--") ? 2 : 1);
    // For "--style=fusion", `name` is "style=fusion" and `equals` is 5, so the lookup uses
    // "style". Without "=", substr(0, npos) keeps the whole name.
    const std::size_t equals = name.find('=');
    if (const TQtOption* option = FindQtOption(name.substr(0, equals))) {
      // An "=" on a Qt flag, or on an option without InlineValue, falls through to the
      // unknown-option error below.
      if (equals != std::string_view::npos) {
        if (option->InlineValue) {
          continue;
        }
      } else if (option->Value.empty()) {
        continue;
      } else if (i + 1 < arguments.size()) {
        // Skips the next argument as the option's value, even when it starts with a dash, as in
        // "-platform -x".
        ++i;
        continue;
      } else {
        return UsageError("option " + argument + " needs a value");
      }
    }
    return UsageError("unknown option " + argument);
  }
  // Any help request wins over a version request; with neither, Action keeps the Run default.
  if (help) {
    commandLine.Action = TCommandLine::TAction::Help;
  } else if (version) {
    commandLine.Action = TCommandLine::TAction::Version;
  }
  return commandLine;
}

std::string HelpText() {
  return "Usage: tarnwell [--screenshot FILE] [FILE-OR-FOLDER...]\n"
         "\n"
         "Opens the Tarnwell window, where GIF images are listed, previewed, ticked\n"
         "and put in order, and turned into one PDF document: every frame of every\n"
         "ticked GIF becomes one page, exactly the frame's size.\n"
         "\n"
         "Files and folders named here join the image list as if they had been\n"
         "dropped on it; a folder contributes the GIF files directly inside it (not\n"
         "hidden ones, not those in subfolders). One copy of the window runs at a\n"
         "time for a user: a second start says so and ends.\n"
         "\n"
         "SIGTERM, SIGHUP, SIGINT and SIGQUIT close the window without a question,\n"
         "whatever box is open: a conversion stops as Stop stops it (nothing is\n"
         "written, an existing output file stays as it was). A second signal ends\n"
         "the program at once, still leaving no temporary file.\n"
         "\n"
         "Options:\n"
         "  --screenshot FILE  once the window is shown, save a PNG picture of it to\n"
         "                     FILE and close the window\n"
         "  -h, --help         show this text\n"
         "  -v, --version      show the program's version\n"
         "\n"
         "Qt's own options are taken as well:\n" +
         QtOptionList(false) + "and under X11:\n" + QtOptionList(true) +
         "\n"
         "Exit status:\n"
         "  0    the window was closed, or another copy already runs\n"
         "  1    a product setting is missing (the program has said which), the\n"
         "       screenshot could not be written, or the X display went away\n"
         "  2    a usage error\n"
         "  143  closed by SIGTERM\n"
         "  129  closed by SIGHUP\n"
         "  130  closed by SIGINT (Ctrl+C in the terminal it was started from)\n"
         "  131  closed by SIGQUIT\n";
}

std::string VersionText() {
  return std::string("tarnwell (") + kProductName + ") " + kProductVersion + "\n";
}

// Run gives nullopt so the caller goes on to open the window. Help and version print to stdout and
// give 0, while a usage error prints its problem to stderr and gives kExitUsage.
std::optional<int> AnswerWithoutWindow(const TCommandLine& commandLine) {
  switch (commandLine.Action) {
    case TCommandLine::TAction::Run:
      return std::nullopt;
    case TCommandLine::TAction::Help:
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    case TCommandLine::TAction::Version:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case TCommandLine::TAction::UsageError:
      std::fprintf(stderr, "tarnwell: %s\nTry 'tarnwell --help'.\n", commandLine.Problem.c_str());
      return kExitUsage;
  }
  // Reached only if Action holds a value outside the four enumerators handled above.
  return std::nullopt;
}

}  // namespace tarnwell::app
