// One PDF per GIF: where each file's document goes in the output folder.
#pragma once

#include <string>
#include <vector>

namespace tarnwell::jobs {

// The name of the document made of the file at `gifPath`: its name without the
// folder, its last extension replaced by ".pdf" ("walk.gif" -> "walk.pdf", "a.b.GIF"
// -> "a.b.pdf"; a name without an extension, or one whose only dot starts it, gets
// ".pdf" added).
std::string DocumentNameFor(const std::string& gifPath);

// For the files `gifPaths` (in list order), the path of each one's document in
// `folder` (JoinFolderAndName). Each file gets DocumentNameFor; when names are
// alike, letter case aside (two walk.gif from different folders, a.gif beside
// A.GIF, the same file twice), the first keeps it and each later one gets a number
// before the extension, from 2 up ("walk-2.pdf", "walk-3.pdf"), the lowest that no
// other file's name or number takes: no two documents ever share a name, on a file
// system that tells letter case apart or on one that does not, and the same list
// always gives the same names. Letter case is compared for ASCII letters only.
std::vector<std::string> EachDocumentPaths(const std::vector<std::string>& gifPaths, const std::string& folder);

}  // namespace tarnwell::jobs
