// Which paths become rows of the image list: the rules shared by "Add folder", a drop
// onto the list and the command-line converter's inputs.
#pragma once

#include <string>
#include <vector>

namespace tarnwell::jobs {

// True when the path's extension (from the last "." after the last "/"), in ASCII
// lower case, is ".gif". Only the name is looked at, never the content.
bool HasGifExtension(const std::string& path);

// `folder` and `name` joined by exactly one "/": a folder that already ends in "/"
// (the root, or a path given with a trailing slash) gets none added.
std::string JoinFolderAndName(const std::string& folder, const std::string& name);

// The GIF files directly inside `folder`: regular files (a symbolic link counts when it
// leads to one) whose name has the ".gif" extension in any letter case. Subfolders are
// not searched; folders, hidden files (names starting with "."), devices, pipes and
// sockets are skipped. Names are sorted in natural order (NaturalLess: "img2" before
// "img10", letters without case), so the result does not depend on the order in which
// the file system happens to list them. A folder that cannot be read yields nothing.
std::vector<std::string> FindGifFilesInFolder(const std::string& folder);

// What one gathering pass produced.
struct TGatheredPaths {
  // The paths to read, in the order given; a folder's files take its place.
  std::vector<std::string> Files;
  // Inputs that were neither a folder nor a path with the ".gif" extension.
  std::vector<std::string> Skipped;
  // Folders in which no GIF file was found.
  std::vector<std::string> EmptyFolders;
};

// Gathers paths the way a drop onto the list does: an existing folder contributes
// its GIF files (FindGifFilesInFolder); anything else is taken by its extension alone,
// hidden or not, existing or not.
TGatheredPaths GatherImagePaths(const std::vector<std::string>& inputs);

}  // namespace tarnwell::jobs
