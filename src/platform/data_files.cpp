/*
 * Builds the list of XDG data folders from the environment, finds a file in the first folder that
 * holds it, and reads files whole into memory.
 */
#include "platform/data_files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tarnwell::platform {

namespace {

// The value of an environment variable; empty when it is unset.
std::string Variable(const char* name) {
  const char* const value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Relative and empty entries are dropped, which also keeps every stored folder non-empty.
void AddAbsolute(std::vector<std::string>& folders, std::string_view folder) {
  if (!folder.empty() && folder.front() == '/') folders.emplace_back(folder);
}

}  // namespace

std::vector<std::string> DataFolders() {
  std::vector<std::string> folders;
  const std::string home = Variable("XDG_DATA_HOME");
  // An empty XDG_DATA_HOME counts as unset. A relative one is dropped without falling back to
  // HOME.
  if (!home.empty()) {
    AddAbsolute(folders, home);
  } else if (const std::string user = Variable("HOME"); !user.empty()) {
    AddAbsolute(folders, user + "/.local/share");
  }
  std::string dirs = Variable("XDG_DATA_DIRS");
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  std::string_view rest(dirs);
  // Splits on ':'. An empty piece, as in "a::b" or after a trailing colon, is dropped by
  // AddAbsolute.
  for (;;) {
    const std::size_t colon = rest.find(':');
    AddAbsolute(folders, rest.substr(0, colon));
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return folders;
}

std::optional<std::string> FindDataFile(std::string_view relative) {
  for (const std::string& folder : DataFolders()) {
    std::string path = folder;
    // Calling back() is safe here because every stored folder is non-empty.
    if (path.back() != '/') path += '/';
    path += relative;
    struct stat info {};
    // stat follows links, and folders and other non-regular entries are passed over.
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return path;
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  // The extra parentheses keep this a variable rather than a function declaration. An empty file
  // gives an empty vector.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return bytes;
}

}  // namespace tarnwell::platform
