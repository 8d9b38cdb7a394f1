// Files that other packages install for programs to read, such as fonts, found in
// the data folders of the XDG Base Directory rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell::platform {

// The data folders in the order they are searched: $XDG_DATA_HOME (by default
// $HOME/.local/share), then each folder of $XDG_DATA_DIRS (by default
// /usr/local/share and /usr/share). Relative folders in the variables are left
// out, as the rules say; so is $HOME/.local/share without a HOME.
std::vector<std::string> DataFolders();

// The path of the first regular file `relative` (e.g.
// "fonts/truetype/dejavu/DejaVuSans.ttf") names in those folders; nothing when
// none holds it.
std::optional<std::string> FindDataFile(std::string_view relative);

// The whole content of the file at `path`; nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path);

}  // namespace tarnwell::platform
