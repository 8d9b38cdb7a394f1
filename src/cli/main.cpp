// tarnwell-convert: turns GIF images into one PDF document from the command line,
// with the same conversion job as the window.
#include <clocale>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "convert_command.h"
#include "options.h"
#include "platform/codepage.h"
#include "platform/environment.h"
#include "platform/heap_tuning.h"
#include "tarnwell/build_info.h"

int main(int argc, char** argv) {
  // Takes the user's locale from the environment before any argument is parsed or any text is
  // printed.
  tarnwell::platform::KeepFrameSizedBlocksForReuse();
  std::setlocale(LC_ALL, "");
  tarnwell::platform::InitAnsiCodePage();

  using namespace tarnwell::cli;
  try {
    // argv[0], the program name, is skipped; with no arguments at all ParseOptions throws
    // EUsageError for the missing output.
    const TOptions options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.Help) {
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    }
    if (options.Version) {
      std::printf("tarnwell-convert (%s) %s\n", tarnwell::kProductName,
                  tarnwell::kProductVersion);
      return 0;
    }
    // SOURCE_DATE_EPOCH is read only after --help and --version have returned, so a malformed
    // value never stops those two.
    const std::optional<std::string> sourceDateEpoch = tarnwell::platform::SourceDateEpoch();
    return RunConversion(options, DatePolicyFor(options, sourceDateEpoch ? sourceDateEpoch->c_str() : nullptr));
  } catch (const EUsageError& e) {
    std::fprintf(stderr, "tarnwell-convert: %s\nTry 'tarnwell-convert --help'.\n", e.what());
    return kExitUsage;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnwell-convert: %s\n", e.what());
    return kExitSaveFailed;
  }
}
