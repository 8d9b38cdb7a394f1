/*
 * Makes a private temporary folder with mkdtemp, hands out paths and sorted entry names inside it,
 * and removes it with its contents in the destructor.
 */
#include "temp_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace tarnwell::test_support {

namespace fs = std::filesystem;

TTempFolder::TTempFolder() {
  std::string pattern = (fs::temp_directory_path() / "tarnwell-test-XXXXXX").string();
  // mkdtemp writes the random name into the buffer in place, so pattern then holds the created
  // path.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  path_ = pattern;
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
  // Owner rights are added back on the top folder only, so that remove_all can list and delete
  // what it holds.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string TTempFolder::File(const std::string& name) const {
  return (path_ / name).string();
}

std::vector<std::string> TTempFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no fixed order, so the names are sorted to make the result
  // comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tarnwell::test_support
