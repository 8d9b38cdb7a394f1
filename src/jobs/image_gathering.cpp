/*
 * Turns a list of inputs into the GIF paths to convert. A folder is expanded into the GIF regular
 * files directly inside it, sorted with NaturalLess. Any other input is kept or skipped by its
 * extension alone. GatherImagePaths drives FindGifFilesInFolder and records the folders that yield
 * nothing, and both rest on HasGifExtension and JoinFolderAndName.
 */
#include "jobs/image_gathering.h"

#include <algorithm>
#include <optional>

#include "jobs/natural_order.h"
#include "platform/files.h"

namespace tarnwell::jobs {

namespace {

// Lowers ASCII A-Z only, so the bytes of UTF-8 names pass unchanged and the result does not depend
// on the locale.
char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool HasGifExtension(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder name, so "a.gif/b" has no extension; a name
  // without a dot has none either.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return false;
  }
  const std::string_view extension(path.data() + dot, path.size() - dot);
  static constexpr std::string_view kGif = ".gif";
  // Only the path's side is lowered, as kGif is already lower case, so ".GIF" and ".Gif" match
  // too.
  return extension.size() == kGif.size() &&
         std::equal(extension.begin(), extension.end(), kGif.begin(),
                    [](char a, char b) { return AsciiLower(a) == b; });
}

std::string JoinFolderAndName(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') {
    return folder + name;
  }
  return folder + "/" + name;
}

std::vector<std::string> FindGifFilesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  const std::optional<std::vector<std::string>> entries = platform::ListFolder(folder);
  if (!entries) {
    return names;
  }
  for (const std::string& name : *entries) {
    // Hidden and non-GIF names are dropped before the file system is asked about them.
    if (name.empty() || name.front() == '.' || !HasGifExtension(name)) {
      continue;
    }
    // Entries named *.gif that are folders or other kinds of entry are left out here.
    if (platform::KindOf(JoinFolderAndName(folder, name)) == platform::TFileKind::RegularFile) {
      names.push_back(name);
    }
  }
  // The bare names are sorted before the folder is joined, so the order depends on the names
  // alone.
  std::sort(names.begin(), names.end(), NaturalLess);
  std::vector<std::string> paths;
  paths.reserve(names.size());
  for (const std::string& name : names) {
    paths.push_back(JoinFolderAndName(folder, name));
  }
  return paths;
}

TGatheredPaths GatherImagePaths(const std::vector<std::string>& inputs) {
  TGatheredPaths gathered;
  for (const std::string& input : inputs) {
    if (platform::KindOf(input) == platform::TFileKind::Folder) {
      std::vector<std::string> found = FindGifFilesInFolder(input);
      // A folder that cannot be read lands here too, since FindGifFilesInFolder returns nothing
      // for it.
      if (found.empty()) {
        gathered.EmptyFolders.push_back(input);
      }
      gathered.Files.insert(gathered.Files.end(), found.begin(), found.end());
    } else if (HasGifExtension(input)) {
      gathered.Files.push_back(input);
    } else {
      gathered.Skipped.push_back(input);
    }
  }
  return gathered;
}

}  // namespace tarnwell::jobs
