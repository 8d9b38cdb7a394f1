// What the window remembers between runs: its size, place and splitter, the
// folders its three dialogs were last used in, and the options the user set.
//
// They live in the user's own settings file, an INI file that the program writes:
// QSettings(IniFormat, UserScope, "Velmora", "Tarnwell"), that is
// $XDG_CONFIG_HOME/Velmora/Tarnwell.ini (~/.config/Velmora/Tarnwell.ini). The
// product settings are another matter: they are read only from the program's own
// etc/xdg and $XDG_CONFIG_DIRS (product_settings_file.h), never from this file, and this
// file is never written anywhere else.
//
// A file that is missing, unreadable or broken gives the defaults, and so does a
// value that is missing or not of its kind: nothing here is ever an error. A file
// that cannot be written is left as it was.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarnwell::ui {

// The check boxes and toggles that are remembered; unset: not remembered (the
// control keeps its start state).
struct TRememberedChoices {
  std::optional<bool> Thumbnails;
  std::optional<bool> FramesAsShown;
  std::optional<bool> KeepPalette;
  std::optional<bool> OpenPdfAfterConversion;
  std::optional<bool> ShowPreviewsDuringConversion;
};

struct TRemembered {
  QByteArray Geometry;               // the window's size and place (QWidget::saveGeometry); empty: none
  std::optional<int> LeftHalfWidth;  // where the splitter stands
  // The folders the dialogs were last used in; empty: none (or no longer there).
  QString AddImageFolder;
  QString AddFolderFolder;
  QString OutputFolder;
  TRememberedChoices Choices;
};

// The user's own settings file.
[[nodiscard]] QString UserSettingsFile();

// What `file` remembers; the default for anything it does not hold properly.
[[nodiscard]] TRemembered ReadRemembered(const QString& file);
// Keeps `remembered` in `file`, beside whatever else the file holds. A failure
// is ignored.
void WriteRemembered(const QString& file, const TRemembered& remembered);

}  // namespace tarnwell::ui
