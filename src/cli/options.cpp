/*
 * Turns the command-line arguments into a TOptions. Each argument is matched against a table of
 * value options and a table of flags, both stored through member pointers, and against
 * hand-written cases for the frame choices and the page layout. Frame and layout values are read
 * and range-checked by the jobs validators as they arrive. Once the loop ends, rules that span
 * several options are checked, such as an output being required and --each being exclusive with
 * --output. Every refusal is an EUsageError with a one-line message. DatePolicyFor turns --no-date
 * and SOURCE_DATE_EPOCH into a TDatePolicy, and UsageText returns the help text.
 */
#include "options.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace tarnwell::cli {

namespace {

// Pairs an option name with the TOptions string it fills, so one loop in ParseOptions can store
// any of them with options.*Field.
struct TValueOption {
  const char* Name;
  std::string TOptions::*Field;
};

struct TFlagOption {
  const char* Name;
  bool TOptions::*Field;
};

// ParseOptions compares Field against &TOptions::Output and &TOptions::Each to record that those
// two were given, so they must stay plain entries of this table.
constexpr TValueOption kValueOptions[] = {
    {"--output", &TOptions::Output},   {"--title", &TOptions::Title},
    {"--author", &TOptions::Author},   {"--subject", &TOptions::Subject},
    {"--keywords", &TOptions::Keywords}, {"--each", &TOptions::Each},
};

// Each flag only ever sets its field to true, so repeating a flag changes nothing; a flag given a
// value with "=" is refused.
constexpr TFlagOption kFlagOptions[] = {
    {"--thumbnails", &TOptions::Thumbnails}, {"--as-shown", &TOptions::AsShown},
    {"--palette", &TOptions::Palette},       {"--pdfa", &TOptions::PdfA},
    {"--open", &TOptions::Open},
    {"--force", &TOptions::Force},           {"--quiet", &TOptions::Quiet},
    {"--help", &TOptions::Help},             {"--version", &TOptions::Version},
    {"--no-date", &TOptions::NoDate},        {"--verify", &TOptions::Verify},
};

// Being [[noreturn]] lets each caller dereference the parsed optional right after its check. For
// example, --margin=abc gives: option --margin "abc": not a length; use followed by the accepted
// forms.
[[noreturn]] void Refuse(const std::string& option, const std::string& value, const std::string& why,
                         const char* forms) {
  throw EUsageError("option " + option + " \"" + value + "\": " + why + "; use " + forms);
}

// Takes the value of a page layout option into `layout`, or refuses it.
void TakeLayoutValue(const std::string& option, const std::string& value, jobs::TPageLayout& layout) {
  // Each branch first parses and then checks the range separately, so the message tells an
  // unreadable value from one that is out of range. A repeated option overwrites the earlier
  // value.
  if (option == "--page-size") {
    const std::optional<jobs::TPaper> paper = jobs::ParsePaper(value);
    if (!paper) Refuse(option, value, "not a paper size", jobs::kPaperForms);
    if (std::string problem = jobs::PaperProblem(*paper); !problem.empty()) {
      Refuse(option, value, problem, jobs::kPaperForms);
    }
    layout.Paper = *paper;
  } else if (option == "--orientation") {
    const std::optional<jobs::TOrientation> orientation = jobs::ParseOrientation(value);
    if (!orientation) Refuse(option, value, "not an orientation", jobs::kOrientationForms);
    layout.Orientation = *orientation;
  } else if (option == "--margin") {
    const std::optional<double> margin = jobs::ParseLength(value);
    if (!margin) Refuse(option, value, "not a length", jobs::kLengthForms);
    if (std::string problem = jobs::MarginProblem(*margin); !problem.empty()) {
      Refuse(option, value, problem, jobs::kLengthForms);
    }
    layout.Margin = *margin;
  } else if (option == "--fit") {
    const std::optional<jobs::TFit> fit = jobs::ParseFit(value);
    if (!fit) Refuse(option, value, "not a way to fit", jobs::kFitForms);
    layout.Fit = *fit;
  } else if (option == "--dpi") {
    const std::optional<double> dpi = jobs::ParseNumber(value);
    if (!dpi) Refuse(option, value, "not a number", jobs::kDpiForms);
    if (std::string problem = jobs::DpiProblem(*dpi); !problem.empty()) Refuse(option, value, problem, jobs::kDpiForms);
    layout.Dpi = *dpi;
  } else if (option == "--grid") {
    // The pair is read as CxR: first is the column count, second the row count, so "4x3" gives 4
    // columns and 3 rows.
    const std::optional<std::pair<int, int>> grid = jobs::ParseGrid(value);
    if (!grid) Refuse(option, value, "not a grid", jobs::kGridForms);
    if (std::string problem = jobs::GridProblem(grid->first, grid->second); !problem.empty()) {
      Refuse(option, value, problem, jobs::kGridForms);
    }
    layout.Columns = grid->first;
    layout.Rows = grid->second;
  }
}

// Must name the same options as the branches of TakeLayoutValue. ParseOptions consumes a value for
// every name here before calling it.
constexpr const char* kLayoutOptions[] = {"--page-size", "--orientation", "--margin", "--fit", "--dpi", "--grid"};

// Options whose values fill the frame choices, and the flags among them.
constexpr const char* kFramesOption = "--frames";
constexpr const char* kEveryOption = "--every";

// "invalid --every value \"0\": the step 0 is below 1". Built by appending: GCC 12
// at -O3 reports overflows that cannot happen when a literal is put in front of a
// temporary string.
std::string InvalidValue(const std::string& option, const std::string& value, const std::string& problem) {
  std::string text = "invalid ";
  text.append(option).append(" value \"").append(value).append("\": ").append(problem);
  return text;
}

// The frame choices an option sets; false when `name` is none of them.
bool TakeFrameOption(TOptions& options, const std::string& name, const std::optional<std::string>& value,
                     bool& framesGiven, bool& firstGiven) {
  // value is dereferenced only for --frames and --every; ParseOptions always supplies a value for
  // those two before calling, and may pass none for the others.
  if (name == kFramesOption) {
    try {
      // Replaces any earlier list, so a later --frames wins over an earlier one.
      options.Frames.Frames = jobs::ParseFrameList(*value);
    } catch (const jobs::EFrameChoiceError& e) {
      throw EUsageError(InvalidValue(name, *value, e.what()));
    }
    framesGiven = true;
  } else if (name == kEveryOption) {
    const std::string& text = *value;
    std::int64_t every = 0;
    // At most 18 digits keeps std::stoll from overflowing, because int64 holds every 18-digit
    // number. Only digits are accepted, so "+2", " 2" and "-3" are refused here, although stoll
    // would take the first two. "0" passes this test and is left for EveryProblem.
    const bool digits = !text.empty() && text.size() <= 18 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) throw EUsageError(InvalidValue(name, text, "not a whole number"));
    every = std::stoll(text);
    if (const std::string problem = jobs::EveryProblem(every); !problem.empty()) {
      throw EUsageError(InvalidValue(name, text, problem));
    }
    // The narrowing happens only after EveryProblem has accepted the value.
    options.Frames.Every = static_cast<int>(every);
  } else if (name == "--first") {
    // Stores the same single range that --frames 1 would. firstGiven lets ParseOptions refuse
    // --first combined with --frames, whichever order they come in.
    options.Frames.Frames = {jobs::TFrameRange{1, 1}};
    firstGiven = true;
  } else if (name == "--skip-repeats") {
    options.Frames.SkipRepeats = true;
  } else if (name == "--slideshow") {
    options.Frames.Slideshow = true;
  } else {
    // False tells ParseOptions the name is not a frame choice, so it can go on to its other
    // tables.
    return false;
  }
  return true;
}

}  // namespace

TOptions ParseOptions(const std::vector<std::string>& arguments) {
  TOptions options;
  // Tracked apart from Output itself, because an empty value is allowed: "--output=" marks the
  // output as given yet leaves Output empty, and the final check treats that as no output.
  bool outputGiven = false;
  bool orientationOrFitGiven = false;
  // The layout options as given, to name them when together they leave no room.
  std::string layoutGiven;
  bool eachGiven = false;
  bool framesGiven = false;
  bool firstGiven = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An argument shorter than two characters or not starting with '-' is an input. After "--"
    // every argument is an input, so "-- -x.gif" adds "-x.gif".
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      // A lone "-" is taken as an input name like any other.
      options.Inputs.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // Only "-h" and "-o" exist as short forms; "-hx" or "-q" reach the unknown-option error.
    if (argument[1] != '-') {
      // Short options, as getopt reads them: "-h", and "-o FILE" or "-oFILE".
      if (argument == "-h") {
        options.Help = true;
      } else if (argument.compare(0, 2, "-o") == 0) {
        // "-oOUT.pdf" takes the rest of the argument. A bare "-o" takes the next argument even if
        // it starts with '-'. A later -o or --output overwrites an earlier one.
        if (argument.size() > 2) {
          options.Output = argument.substr(2);
        } else if (i + 1 < arguments.size()) {
          options.Output = arguments[++i];
        } else {
          throw EUsageError("option -o needs a value");
        }
        outputGiven = true;
      } else {
        throw EUsageError("unknown option " + argument);
      }
      continue;
    }
    // Splits at the first '=', so "--title=a=b" sets Title to "a=b". Without '=', name is the
    // whole argument and no inline value exists.
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    std::optional<std::string> inlineValue;
    if (equals != std::string::npos) {
      inlineValue = argument.substr(equals + 1);
    }
    // Each table and special name below is tried in turn. Because the names are distinct, at most
    // one of them matches, and known stays false only when none does.
    bool known = false;
    for (const TValueOption& option : kValueOptions) {
      if (name != option.Name) {
        continue;
      }
      known = true;
      if (inlineValue) {
        options.*option.Field = *inlineValue;
      } else if (i + 1 < arguments.size()) {
        options.*option.Field = arguments[++i];
      } else {
        throw EUsageError("option " + name + " needs a value");
      }
      if (option.Field == &TOptions::Output) {
        outputGiven = true;
      }
      if (option.Field == &TOptions::Each) {
        eachGiven = true;
      }
    }
    // The frame choices: two take a value, three are flags.
    const bool takesValue = name == kFramesOption || name == kEveryOption;
    std::optional<std::string> frameValue = inlineValue;
    if (takesValue && !frameValue) {
      if (i + 1 >= arguments.size()) throw EUsageError("option " + name + " needs a value");
      frameValue = arguments[++i];
    }
    // Only the three frame flags are checked here. Other flags given "=" are refused in their own
    // tables, and unknown names fall through to the unknown-option error.
    if (!takesValue && inlineValue && (name == "--first" || name == "--skip-repeats" || name == "--slideshow")) {
      throw EUsageError("option " + name + " takes no value");
    }
    if (TakeFrameOption(options, name, frameValue, framesGiven, firstGiven)) {
      known = true;
    }
    for (const char* option : kLayoutOptions) {
      if (name != option) {
        continue;
      }
      known = true;
      // Same value rule as the value table: an inline value, otherwise the next argument,
      // otherwise a usage error.
      if (!inlineValue && i + 1 >= arguments.size()) {
        throw EUsageError("option " + name + " needs a value");
      }
      const std::string value = inlineValue ? *inlineValue : arguments[++i];
      TakeLayoutValue(name, value, options.Layout);
      // After "--page-size=A4 --margin 10mm", layoutGiven is "--page-size A4 --margin 10mm";
      // values given with "=" are recorded with a space instead.
      layoutGiven += (layoutGiven.empty() ? "" : " ") + name + " " + value;
      // Only whether these two were given is remembered, because their stored values cannot show
      // whether the user set them or left the defaults.
      orientationOrFitGiven = orientationOrFitGiven || name == "--orientation" || name == "--fit";
    }
    // Handled apart from kFlagOptions because Captions lives inside Layout, which a bool
    // TOptions::* member pointer cannot reach.
    if (name == "--captions") {
      known = true;
      if (inlineValue) {
        throw EUsageError("option " + name + " takes no value");
      }
      options.Layout.Captions = true;
    }
    for (const TFlagOption& option : kFlagOptions) {
      if (name != option.Name) {
        continue;
      }
      known = true;
      if (inlineValue) {
        throw EUsageError("option " + name + " takes no value");
      }
      options.*option.Field = true;
    }
    // The message repeats the whole argument, including any "=value".
    if (!known) {
      throw EUsageError("unknown option " + argument);
    }
  }
  // --help and --version skip every check below, so "--help" alone, with no output or inputs,
  // still succeeds.
  if (options.Help || options.Version) {
    return options;
  }
  // The checks run in this order, so when several apply, the first one here names the problem.
  if (orientationOrFitGiven && !options.Layout.Paper) {
    throw EUsageError("options --orientation and --fit need --page-size (without it each page is its content's size)");
  }
  if (options.Layout.Captions && !options.Layout.Paper && !options.Layout.HasGrid()) {
    throw EUsageError("option --captions needs --page-size or --grid");
  }
  // Each value was already checked alone while parsing. This checks the combination, such as a
  // margin too large for the paper or grid.
  if (const std::string problem = jobs::LayoutProblem(options.Layout); !problem.empty()) {
    throw EUsageError("options " + layoutGiven + (options.Layout.Captions ? " --captions" : "") + ": " + problem +
                      "; use a smaller margin or grid, or a larger paper");
  }
  if (framesGiven && firstGiven) {
    throw EUsageError("--first is short for --frames 1: give one of them");
  }
  if (eachGiven && outputGiven) {
    throw EUsageError("--each \"" + options.Each + "\" and --output \"" + options.Output +
                      "\" cannot be combined: give one of them");
  }
  // An empty --each folder gets its own message. A missing or empty --output is reported as no
  // output given.
  if (eachGiven) {
    if (options.Each.empty()) throw EUsageError("invalid --each value \"\": no folder named");
  } else if (!outputGiven || options.Output.empty()) {
    throw EUsageError("no output file given (--output OUT.pdf or --each FOLDER)");
  }
  if (options.Inputs.empty()) {
    throw EUsageError("no input given (GIF files or folders)");
  }
  return options;
}

// Omit and FixedEpoch are set independently; FixedEpoch is filled only from text that
// SourceDateEpochProblem has accepted, so ParseSourceDateEpoch never sees rejected text.
jobs::TDatePolicy DatePolicyFor(const TOptions& options, const char* sourceDateEpoch) {
  jobs::TDatePolicy policy;
  policy.Omit = options.NoDate;
  if (sourceDateEpoch != nullptr) {
    const std::string problem = jobs::SourceDateEpochProblem(sourceDateEpoch);
    if (!problem.empty()) throw EUsageError("invalid SOURCE_DATE_EPOCH: " + problem);
    policy.FixedEpoch = jobs::ParseSourceDateEpoch(sourceDateEpoch);
  }
  return policy;
}

// Describes every option of the tables above, TakeFrameOption, TakeLayoutValue and --captions; an
// option added to the parser needs its line here too.
std::string UsageText() {
  return "Usage: tarnwell-convert --output OUT.pdf [--title T] [--author A] [--subject S]\n"
         "                        [--keywords K] [--thumbnails] [--as-shown] [--palette]\n"
         "                        [--frames LIST] [--every N] [--first] [--skip-repeats]\n"
         "                        [--page-size SIZE] [--orientation O] [--margin LEN]\n"
         "                        [--fit F] [--dpi N] [--grid CxR] [--captions]\n"
         "                        [--slideshow] [--pdfa] [--no-date] [--verify]\n"
         "                        [--open] [--force] [--quiet] INPUT...\n"
         "       tarnwell-convert --each FOLDER [the same options] INPUT...\n"
         "\n"
         "Turns every frame of every GIF image into one page of OUT.pdf, each page the\n"
         "frame's size (with --as-shown the animation's), in the order the inputs are\n"
         "given and, within a file, in frame order. With --each, each GIF file becomes\n"
         "a PDF of its own in FOLDER instead.\n"
         "\n"
         "INPUT is a GIF file or a folder. A folder contributes the GIF files directly\n"
         "inside it (not hidden ones, not those in subfolders), in the natural order\n"
         "of their names (img2 before img10, letter case aside). Files are taken by\n"
         "their extension \".gif\" in any letter case; others are skipped with a\n"
         "warning.\n"
         "\n"
         "Options:\n"
         "  -o, --output OUT.pdf  the PDF file to write\n"
         "  --each FOLDER         one PDF per GIF file in FOLDER (an existing folder),\n"
         "                        named after the GIF (walk.gif becomes walk.pdf); names\n"
         "                        alike (a.gif beside A.GIF, two walk.gif) get a number\n"
         "                        (walk-2.pdf); an existing PDF is replaced only with\n"
         "                        --force; the exit status is the worst of the files'\n"
         "  --title T, --author A, --subject S, --keywords K\n"
         "                        the document's information texts (empty by default)\n"
         "  --thumbnails          the document opens with its thumbnails pane\n"
         "  --as-shown            frames as shown: every page of an animation has its\n"
         "                        screen size and shows the frame as a viewer shows it,\n"
         "                        drawn at its offset over what the frames before it\n"
         "                        left; what is transparent there stays transparent\n"
         "                        (without it, each frame as stored, its own size)\n"
         "  --palette             keep the palette: a page of at most 256 colours is\n"
         "                        written as an indexed image of its own colours, the\n"
         "                        same pixels in a smaller file; a page that would\n"
         "                        come out larger so (small or very even pictures)\n"
         "                        stays RGB\n"
         "\n"
         "Choosing frames:\n"
         "  --frames LIST         only these frames of each file, counted from 1: numbers\n"
         "                        and ranges such as 1,4-6,10- (10- is frame 10 and all\n"
         "                        after it); a number past a file's last frame selects\n"
         "                        nothing there, and the file is named. With --as-shown\n"
         "                        the frames left out are still drawn underneath\n"
         "  --every N             of those frames, the first and every Nth after it\n"
         "  --first               the first frame of each file (--frames 1)\n"
         "  --skip-repeats        a frame that looks exactly like the page before it\n"
         "                        (as shown with --as-shown, else as stored) becomes no\n"
         "                        page; its time is added to that page's\n"
         "\n"
         "Pages on paper and storyboards (the images stay exactly as above; only where\n"
         "they are drawn changes):\n"
         "  --page-size SIZE      put frames on paper: A3, A4, A5, B5, Letter, Legal or\n"
         "                        Tabloid (any letter case), or WxH with a unit of mm,\n"
         "                        cm, in or pt (pt if none): --page-size 210x297mm\n"
         "  --orientation O       portrait, landscape or auto (the default: the paper\n"
         "                        turns to match each page's content, wider than high\n"
         "                        or not); needs --page-size\n"
         "  --margin LEN          the same margin on every side (default 0), a length\n"
         "                        with a unit of mm, cm, in or pt: --margin 10mm\n"
         "  --fit F               into (the default: scaled to the room inside the\n"
         "                        margins, aspect kept), shrink (only what is larger\n"
         "                        is scaled down) or none (natural size, which may\n"
         "                        reach past the page; said once); centred; needs\n"
         "                        --page-size\n"
         "  --dpi N               pixels an inch at natural size, 1 to 10000 (default\n"
         "                        72: one pixel, one PDF unit): --dpi 300\n"
         "  --grid CxR            C columns and R rows of the frames chosen a page in\n"
         "                        reading order, equal cells, one scale for every frame\n"
         "                        of the document; the last page may be partly empty.\n"
         "                        Without --page-size a page is just large enough for\n"
         "                        its cells: --grid 4x3\n"
         "  --captions            a line under each frame (with --page-size or --grid):\n"
         "                        \"walk.gif \u00B7 3 / 40 \u00B7 0.30 s\", the file, the\n"
         "                        frame's number of the file's frames and the time it\n"
         "                        starts at in the animation (frames left out count\n"
         "                        too); a name no font can show is \"File N\"\n"
         "\n"
         "Playing, archiving and checking:\n"
         "  --slideshow           each page shows for its frame's delay (0 or 1\n"
         "                        hundredth counts as 0.1 s, as browsers show it; a\n"
         "                        still without a delay waits for the reader), a page\n"
         "                        of several frames (--grid) for the sum of theirs,\n"
         "                        with a plain transition, and the PDF opens full\n"
         "                        screen; with --thumbnails it opens with the\n"
         "                        thumbnails\n"
         "  --pdfa                PDF/A for archiving: a PDF/A-1b document (ISO 19005-1,\n"
         "                        level B) with an sRGB output intent, XMP metadata\n"
         "                        repeating the information texts and a file\n"
         "                        identifier; the pages are the same. Texts PDF/A\n"
         "                        cannot hold (control characters, more than 65535\n"
         "                        bytes) are refused with exit status 2\n"
         "  --no-date             write no creation or modification date\n"
         "  --verify              read each written file back, decode every image with\n"
         "                        zlib and compare every pixel (and what is transparent)\n"
         "                        with its frame, decoded again, and where the page\n"
         "                        draws it; exit 4 when one differs\n"
         "\n"
         "Other options:\n"
         "  --open                open the finished file with the desktop's viewer (with\n"
         "                        --each, the folder)\n"
         "  --force               replace OUT.pdf if it exists\n"
         "  --quiet               show no progress\n"
         "  -h, --help            show this text\n"
         "  --version             show the program's version\n"
         "\n"
         "Environment: SOURCE_DATE_EPOCH, a whole number of seconds since 1970-01-01\n"
         "00:00 UTC, fixes the creation and modification dates (written in UTC) and,\n"
         "with --pdfa, makes the file identifier from the file's content: the same\n"
         "inputs then give the same bytes.\n"
         "\n"
         "Examples:\n"
         "  tarnwell-convert -o walk.pdf --frames 1,4-6,10- --every 2 walk.gif\n"
         "  tarnwell-convert -o show.pdf --slideshow --skip-repeats --as-shown walk.gif\n"
         "  tarnwell-convert --each pdfs --force --verify gifs/\n"
         "  tarnwell-convert -o board.pdf --page-size A4 --margin 10mm --grid 3x4\n"
         "                   --captions walk.gif\n"
         "\n"
         "Ctrl+C stops before the next frame, or while OUT.pdf is being\n"
         "written; nothing is written then, and an existing OUT.pdf stays as it was.\n"
         "With --each, the files written before stay; the current one is not written.\n"
         "SIGTERM, SIGHUP and SIGQUIT stop it the same way. A second Ctrl+C (or\n"
         "signal) ends the program at once.\n"
         "\n"
         "Exit status:\n"
         "  0    written\n"
         "  3    written with problems, each named on stderr: a frame could not be\n"
         "       converted or its data ends early, or a file could not be read or\n"
         "       is damaged (the frames before the damage became pages)\n"
         "  4    written, but reading it back (--verify) found a page that differs\n"
         "  1    the file could not be written\n"
         "  2    a usage error, an existing OUT.pdf without --force, an OUT.pdf that\n"
         "       is a folder, no GIF input, frames chosen that select nothing, or a\n"
         "       text --pdfa cannot hold\n"
         "  130  stopped by Ctrl+C (SIGINT)\n"
         "  143  stopped by SIGTERM\n"
         "  129  stopped by SIGHUP\n"
         "  131  stopped by SIGQUIT\n"
         "With --each the status is the worst of the files': a stop first, then 4, 1,\n"
         "3 and 0.\n";
}

}  // namespace tarnwell::cli
