#include "jobs/each_output.h"

#include <set>

#include "jobs/image_gathering.h"

namespace tarnwell::jobs {

namespace {

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The name without the folder, and the part of it before its last extension.
std::string Stem(const std::string& gifPath) {
  const std::size_t slash = gifPath.find_last_of('/');
  const std::string name = slash == std::string::npos ? gifPath : gifPath.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

std::string DocumentNameFor(const std::string& gifPath) { return Stem(gifPath) + ".pdf"; }

std::vector<std::string> EachDocumentPaths(const std::vector<std::string>& gifPaths, const std::string& folder) {
  // Every file's own name is kept free for it; numbered names step around all of
  // them, so a later "walk-2.gif" still gets "walk-2.pdf".
  std::set<std::string> ownNames;
  for (const std::string& path : gifPaths) ownNames.insert(AsciiLower(DocumentNameFor(path)));
  std::set<std::string> taken;
  std::vector<std::string> paths;
  paths.reserve(gifPaths.size());
  for (const std::string& path : gifPaths) {
    std::string name = DocumentNameFor(path);
    if (!taken.insert(AsciiLower(name)).second) {
      const std::string stem = Stem(path);
      for (unsigned number = 2;; ++number) {
        name = stem + "-" + std::to_string(number) + ".pdf";
        const std::string key = AsciiLower(name);
        if (!ownNames.contains(key) && taken.insert(key).second) break;
      }
    }
    paths.push_back(JoinFolderAndName(folder, name));
  }
  return paths;
}

}  // namespace tarnwell::jobs
