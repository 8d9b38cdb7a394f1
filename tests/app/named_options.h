// The options that a help text or a manual page names, for the tests that keep
// them in step with what the programs take.
#pragma once

#include <regex>
#include <set>
#include <string>

namespace tarnwell::test_support {

// Every word of `text` that starts with one or two dashes and a letter ("-h",
// "--output", "-platform"), up to an "=" or a character that no option name has.
// Dashes inside words ("tarnwell-convert", "FILE-OR-FOLDER") are not options.
inline std::set<std::string> NamedOptions(const std::string& text) {
  static const std::regex option(R"((^|[\s,\[("])(--?[A-Za-z][A-Za-z0-9-]*))");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it) {
    names.insert((*it)[2].str());
  }
  return names;
}

}  // namespace tarnwell::test_support
