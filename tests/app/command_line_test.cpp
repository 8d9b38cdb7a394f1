// The window program's command line: what ParseCommandLine makes of it, and the
// real program answering --help, --version and usage errors without a display.
#include "app/command_line.h"

#include "child_process.h"
#include "named_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tarnwell::app {
namespace {

using TAction = TCommandLine::TAction;

// Each value is one parse case; Paths and Screenshot default to none and are compared only for
// TAction::Run, while Problem is always compared.
struct TParseCase {
  const char* Name;
  std::vector<std::string> Arguments;
  TAction Action;
  std::vector<std::string> Paths = {};
  std::optional<std::string> Screenshot = std::nullopt;
  std::string Problem = {};
};

// Lets gtest name a failing case by its Name.
void PrintTo(const TParseCase& c, std::ostream* os) { *os << c.Name; }

class CommandLineParse : public ::testing::TestWithParam<TParseCase> {};

// The arguments are parsed as given, with no program name in front of them.
TEST_P(CommandLineParse, GivesTheActionPathsAndScreenshot) {
  const TParseCase& c = GetParam();
  const TCommandLine commandLine = ParseCommandLine(c.Arguments);
  EXPECT_EQ(commandLine.Action, c.Action);
  EXPECT_EQ(commandLine.Problem, c.Problem);
  // A parse that does not end in Run has no paths or screenshot worth checking.
  if (c.Action == TAction::Run) {
    EXPECT_EQ(commandLine.Paths, c.Paths);
    EXPECT_EQ(commandLine.Screenshot, c.Screenshot);
  }
}

// Each case's Name becomes its test name, so names must differ and hold only letters, digits and
// underscores. The cases show that paths keep their order around options, that "--" makes every
// later argument a path, that Qt's options consume their values, that --help wins over --version,
// that a usage error wins over both, and that single-dash options are never split into letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineParse,
    ::testing::Values(
        TParseCase{"Nothing", {}, TAction::Run, {}, std::nullopt, ""},
        TParseCase{"PathsInOrder", {"b.gif", "pics", "a.gif"}, TAction::Run, {"b.gif", "pics", "a.gif"}},
        TParseCase{"ScreenshotBetweenPaths",
                   {"a.gif", "--screenshot", "shot.png", "pics"},
                   TAction::Run,
                   {"a.gif", "pics"},
                   "shot.png"},
        // A value that looks like an option is still the value; the last one counts.
        TParseCase{"ScreenshotValues",
                   {"--screenshot", "--odd.png", "--screenshot=last.png"},
                   TAction::Run,
                   {},
                   "last.png"},
        TParseCase{"DashesEndOptions", {"--", "--help", "-v"}, TAction::Run, {"--help", "-v"}},
        TParseCase{"LoneDashIsAPath", {"-"}, TAction::Run, {"-"}},
        // Qt's own options and their values never become paths.
        TParseCase{"QtOptions",
                   {"-platform", "offscreen", "a.gif", "--style", "Fusion", "-stylesheet=x.qss", "-reverse",
                    "-display", ":1", "--nograb", "b.gif"},
                   TAction::Run,
                   {"a.gif", "b.gif"}},
        TParseCase{"ShortHelp", {"a.gif", "-h"}, TAction::Help},
        TParseCase{"LongHelp", {"--help"}, TAction::Help},
        TParseCase{"ShortVersion", {"-v"}, TAction::Version},
        TParseCase{"HelpBeforeVersion", {"--version", "--help"}, TAction::Help},
        TParseCase{"UnknownOption", {"--bogus"}, TAction::UsageError, {}, std::nullopt, "unknown option --bogus"},
        // A problem wins over --help, as in the converter.
        TParseCase{"UnknownOptionBesideHelp",
                   {"--help", "-x"},
                   TAction::UsageError,
                   {},
                   std::nullopt,
                   "unknown option -x"},
        TParseCase{"ShortOptionsAreNotCombined", {"-hv"}, TAction::UsageError, {}, std::nullopt, "unknown option -hv"},
        TParseCase{"ScreenshotWithoutValue",
                   {"a.gif", "--screenshot"},
                   TAction::UsageError,
                   {},
                   std::nullopt,
                   "option --screenshot needs a value"},
        TParseCase{"QtOptionWithoutValue",
                   {"-platform"},
                   TAction::UsageError,
                   {},
                   std::nullopt,
                   "option -platform needs a value"},
        // Qt reads "=" only for its style options; a flag takes no value.
        TParseCase{"QtOptionWithEquals",
                   {"-platform=offscreen"},
                   TAction::UsageError,
                   {},
                   std::nullopt,
                   "unknown option -platform=offscreen"},
        TParseCase{"QtFlagWithValue", {"-reverse=1"}, TAction::UsageError, {}, std::nullopt,
                   "unknown option -reverse=1"}),
    [](const ::testing::TestParamInfo<TParseCase>& info) { return std::string(info.param.Name); });

// The help text is checked against the parser, so an option that the help names but the parser
// rejects fails here.
TEST(CommandLineHelp, EveryOptionItNamesIsTakenAndEveryLineFits) {
  const std::string help = HelpText();
  // These are the options the help names, as NamedOptions reads them from its text; checking three
  // of them first keeps the loop below from passing on an empty set.
  const std::set<std::string> options = test_support::NamedOptions(help);
  EXPECT_TRUE(options.contains("--screenshot"));
  EXPECT_TRUE(options.contains("-platform"));
  EXPECT_TRUE(options.contains("-dograb"));
  for (const std::string& option : options) {
    // A value after each option: a flag then leaves it as a path.
    const TCommandLine commandLine = ParseCommandLine({option, "value"});
    // Only a usage error fails here; Run, Help and Version all pass.
    EXPECT_NE(commandLine.Action, TAction::UsageError) << option << ": " << commandLine.Problem;
  }
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    // Each line may have at most 79 characters, one short of an 80-column terminal.
    EXPECT_LE(line.size(), 79u) << line;
  }
}

// The real program, with no display at all: Qt must never be reached.
struct TTerminalCase {
  // The exact exit code, standard output and standard error the program must give for the
  // arguments.
  const char* Name;
  std::vector<std::string> Arguments;
  int ExitCode;
  std::string Out;
  std::string Err;
};

void PrintTo(const TTerminalCase& c, std::ostream* os) { *os << c.Name; }

class WithoutDisplay : public ::testing::TestWithParam<TTerminalCase> {};

// Runs the built window program as a child process and checks everything it leaves behind.
TEST_P(WithoutDisplay, AnswersOnTheTerminal) {
  const TTerminalCase& c = GetParam();
  // env -u removes DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM from the environment before
  // starting the program at TARNWELL_WINDOW_PROGRAM, so no display or platform is named to Qt.
  std::vector<std::string> argv = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                                   TARNWELL_WINDOW_PROGRAM};
  argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
  const test_support::TProcessResult result = test_support::RunProcess(argv);
  // A nonzero Signal means the program was killed, for instance by a crash, rather than exiting.
  EXPECT_EQ(result.Signal, 0);
  EXPECT_EQ(result.ExitCode, c.ExitCode);
  // Output is compared whole: help and version go only to standard output, and usage problems go
  // only to standard error.
  EXPECT_EQ(result.Out, c.Out);
  EXPECT_EQ(result.Err, c.Err);
}

// Help wins over a path and exits 0; usage errors exit with kExitUsage, print the problem after
// "tarnwell: ", and then add a line pointing to --help.
INSTANTIATE_TEST_SUITE_P(
    Cases, WithoutDisplay,
    ::testing::Values(TTerminalCase{"Help", {"a.gif", "--help"}, 0, HelpText(), ""},
                      TTerminalCase{"ShortHelp", {"-h"}, 0, HelpText(), ""},
                      TTerminalCase{"Version", {"--version"}, 0, VersionText(), ""},
                      TTerminalCase{"ShortVersion", {"-v"}, 0, VersionText(), ""},
                      TTerminalCase{"UnknownOption", {"--bogus", "a.gif"}, kExitUsage, "",
                                    "tarnwell: unknown option --bogus\nTry 'tarnwell --help'.\n"},
                      TTerminalCase{"MissingValue", {"--screenshot"}, kExitUsage, "",
                                    "tarnwell: option --screenshot needs a value\nTry 'tarnwell --help'.\n"}),
    [](const ::testing::TestParamInfo<TTerminalCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tarnwell::app
