// The command line of tarnwell-convert.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "jobs/date_policy.h"
#include "jobs/frame_choices.h"
#include "jobs/page_layout.h"

namespace tarnwell::cli {

struct TOptions {
  std::string Output;
  // --each FOLDER: one PDF per GIF in that folder, instead of --output.
  std::string Each;
  std::string Title;
  std::string Author;
  std::string Subject;
  std::string Keywords;
  bool Thumbnails = false;
  bool AsShown = false;
  bool Palette = false;
  bool PdfA = false;
  bool Open = false;
  bool Force = false;
  bool Quiet = false;
  bool Help = false;
  bool Version = false;
  // --frames, --every, --first, --skip-repeats, --slideshow.
  jobs::TFrameChoices Frames;
  bool NoDate = false;  // --no-date
  bool Verify = false;  // --verify
  std::vector<std::string> Inputs;  // files and folders, in the order given
  // --page-size, --orientation, --margin, --fit, --dpi, --grid, --captions.
  jobs::TPageLayout Layout;
};

// A command line that cannot be used; what() says why, in one line.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name. Options and inputs may be mixed;
// "--" ends the options. A value follows its option as the next argument or after
// "=" (--title=T). Empty values are allowed (an empty Title is still a Title). The
// short forms are "-h" (--help) and "-o" (--output), whose value is the next
// argument or the rest of the same one ("-oOUT.pdf"), as getopt reads it.
// Throws EUsageError for an unknown option, a missing value, and, unless --help or
// --version was asked for, a missing output (--output or --each), both at once, or
// no input. A value that cannot be used is named with what is wrong with it:
// "invalid --frames value \"3-1\": the range 3-1 runs backwards", "invalid --every
// value \"0\": the step 0 is below 1"; --first (short for --frames 1) and --frames
// together are refused. A page layout value that cannot be read or is out of range,
// a paper and margin (and grid) that leave no room, --orientation or --fit without
// --page-size, and --captions without --page-size or --grid are usage errors too,
// each naming the value and the forms the option accepts.
TOptions ParseOptions(const std::vector<std::string>& arguments);

// The documents' dates from --no-date and the value of SOURCE_DATE_EPOCH
// (`sourceDateEpoch`, null when it is not set). Throws EUsageError naming the value
// when it is not a whole number of seconds (jobs::SourceDateEpochProblem), also
// with --no-date.
jobs::TDatePolicy DatePolicyFor(const TOptions& options, const char* sourceDateEpoch);

// The --help text.
std::string UsageText();

}  // namespace tarnwell::cli
