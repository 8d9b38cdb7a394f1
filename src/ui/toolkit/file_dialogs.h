// The window's file dialogs as settings that are kept until used: the real
// dialog is created only while it is shown, and runs modally. Each remembers the
// folder it was last used in and opens there next time.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace tarnwell::ui {

// A file-open dialog. Execute() returns the chosen paths in the dialog's
// order, or nothing when the user cancelled. The pattern is matched without
// regard to letter case, so "*.gif" also shows and takes "A.GIF".
struct TOpenDialog {
  QString FilterName;     // e.g. "Graphics Interchange Format (*.gif)"
  QString FilterPattern;  // e.g. "*.gif"
  bool MultiSelect = false;
  bool MustExist = true;
  // Where the dialog opens (when the folder exists): the folder of the files
  // chosen last. Empty: Qt's choice.
  QString Folder;

  [[nodiscard]] QString NameFilter() const;
  std::optional<QStringList> Execute(QWidget* parent);
};

// A file-save dialog. Execute() starts at the folder and name of `current`,
// or in `initialFolder` when `current` is empty, and returns the chosen path,
// or nothing when the user cancelled. A name typed without an extension gets
// DefaultExt. Replacing an existing file is not asked about here (the caller
// does that), but an existing file that cannot be written is refused with a
// warning and the dialog comes back.
struct TSaveDialog {
  QString FilterName;     // e.g. "Portable Document Format (*.pdf)"
  QString FilterPattern;  // e.g. "*.pdf"
  QString DefaultExt;     // e.g. "pdf"

  [[nodiscard]] QString NameFilter() const;
  // Whether `path`'s name matches FilterPattern, in any letter case.
  [[nodiscard]] bool Matches(const QString& path) const;
  std::optional<QString> Execute(QWidget* parent, const QString& current, const QString& initialFolder) const;
};

// A folder picker. Execute() returns the chosen folder, or nothing when the user
// cancelled.
struct TPathDialog {
  bool StartAtDesktop = true;
  bool ShowRootButtons = true;
  // The folder chosen last (empty: none); when it still exists the picker opens
  // beside it, in its parent with it picked, and at the desktop otherwise.
  QString Folder;

  std::optional<QString> Execute(QWidget* parent);
};

}  // namespace tarnwell::ui
