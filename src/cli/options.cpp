#include "options.h"

#include <optional>
#include <utility>

namespace tarnwell::cli {

namespace {

struct TValueOption {
  const char* Name;
  std::string TOptions::*Field;
};

struct TFlagOption {
  const char* Name;
  bool TOptions::*Field;
};

constexpr TValueOption kValueOptions[] = {
    {"--output", &TOptions::Output},   {"--title", &TOptions::Title},
    {"--author", &TOptions::Author},   {"--subject", &TOptions::Subject},
    {"--keywords", &TOptions::Keywords},
};

constexpr TFlagOption kFlagOptions[] = {
    {"--thumbnails", &TOptions::Thumbnails}, {"--as-shown", &TOptions::AsShown},
    {"--palette", &TOptions::Palette},       {"--open", &TOptions::Open},
    {"--force", &TOptions::Force},           {"--quiet", &TOptions::Quiet},
    {"--help", &TOptions::Help},             {"--version", &TOptions::Version},
};

}  // namespace

TOptions ParseOptions(const std::vector<std::string>& arguments) {
  TOptions options;
  bool outputGiven = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      // A lone "-" is taken as an input name like any other.
      options.Inputs.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument[1] != '-') {
      // Short options, as getopt reads them: "-h", and "-o FILE" or "-oFILE".
      if (argument == "-h") {
        options.Help = true;
      } else if (argument.compare(0, 2, "-o") == 0) {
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
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    std::optional<std::string> inlineValue;
    if (equals != std::string::npos) {
      inlineValue = argument.substr(equals + 1);
    }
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
    if (!known) {
      throw EUsageError("unknown option " + argument);
    }
  }
  if (options.Help || options.Version) {
    return options;
  }
  if (!outputGiven || options.Output.empty()) {
    throw EUsageError("no output file given (--output OUT.pdf)");
  }
  if (options.Inputs.empty()) {
    throw EUsageError("no input given (GIF files or folders)");
  }
  return options;
}

std::string UsageText() {
  return "Usage: tarnwell-convert --output OUT.pdf [--title T] [--author A] [--subject S]\n"
         "                        [--keywords K] [--thumbnails] [--as-shown] [--palette]\n"
         "                        [--open] [--force] [--quiet] INPUT...\n"
         "\n"
         "Turns every frame of every GIF image into one page of OUT.pdf, each page the\n"
         "frame's size (with --as-shown the animation's), in the order the inputs are\n"
         "given and, within a file, in frame order.\n"
         "\n"
         "INPUT is a GIF file or a folder. A folder contributes the GIF files directly\n"
         "inside it (not hidden ones, not those in subfolders), in the natural order\n"
         "of their names (img2 before img10, letter case aside). Files are taken by\n"
         "their extension \".gif\" in any letter case; others are skipped with a\n"
         "warning.\n"
         "\n"
         "Options:\n"
         "  -o, --output OUT.pdf  the PDF file to write\n"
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
         "  --open                open the finished file with the desktop's viewer\n"
         "  --force               replace OUT.pdf if it exists\n"
         "  --quiet               show no progress\n"
         "  -h, --help            show this text\n"
         "  --version             show the program's version\n"
         "\n"
         "Ctrl+C stops after the current file's frames, or while OUT.pdf is being\n"
         "written; nothing is written then, and an existing OUT.pdf stays as it was.\n"
         "SIGTERM, SIGHUP and SIGQUIT stop it the same way. A second Ctrl+C (or\n"
         "signal) ends the program at once.\n"
         "\n"
         "Exit status:\n"
         "  0    written\n"
         "  3    written with problems, each named on stderr: a frame could not be\n"
         "       converted or its data ends early, or a file could not be read or\n"
         "       is damaged (the frames before the damage became pages)\n"
         "  1    the file could not be written\n"
         "  2    a usage error, an existing OUT.pdf without --force, an OUT.pdf that\n"
         "       is a folder, or no GIF input\n"
         "  130  stopped by Ctrl+C (SIGINT)\n"
         "  143  stopped by SIGTERM\n"
         "  129  stopped by SIGHUP\n"
         "  131  stopped by SIGQUIT\n";
}

}  // namespace tarnwell::cli
