// What the window remembers between runs: its size, place and splitter, the
// folders its three dialogs were last used in, and the options the user set.
//
// They live in the user's own settings file, an INI file that the program writes:
// QSettings(IniFormat, UserScope, "Velmora", "Tarnwell"), that is
// $XDG_CONFIG_HOME/Velmora/Tarnwell.ini (~/.config/Velmora/Tarnwell.ini). The
// product settings are another matter: they are read only from the program's own
// etc/xdg and $XDG_CONFIG_DIRS (registry_access.h), never from this file, and this
// file is never written anywhere else.
//
// A file that is missing, unreadable or broken gives the defaults, and so does a
// value that is missing or not of its kind: nothing here is ever an error. A file
// that cannot be written is left as it was.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace tarnwell::ui {

struct TRemembered {
  QByteArray Geometry;               // the window's size and place (QWidget::saveGeometry); empty: none
  std::optional<int> LeftHalfWidth;  // where the splitter stands
  // The folders the dialogs were last used in; empty: none (or no longer there).
  QString AddImageFolder;
  QString AddFolderFolder;
  QString OutputFolder;
  // The remembered check boxes and toggles, by their object names (RememberedOptions()).
  std::map<QString, bool> Options;
};

// The object names of the check boxes and toggles that are remembered, each with
// the name of its value in the file. Remembering one more is one more entry.
struct TRememberedOption {
  const char* Control;
  const char* Key;
};
[[nodiscard]] const std::vector<TRememberedOption>& RememberedOptions();

// The user's own settings file.
[[nodiscard]] QString UserSettingsFile();

// What `file` remembers; the default for anything it does not hold properly.
[[nodiscard]] TRemembered ReadRemembered(const QString& file);
// Keeps `remembered` in `file`, beside whatever else the file holds. A failure
// is ignored.
void WriteRemembered(const QString& file, const TRemembered& remembered);

}  // namespace tarnwell::ui
