// The window's file dialogs as settings that are kept until used: the real
// dialog is created only while it is shown.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace tarnwell::ui {

// A file-open dialog. Execute() returns the chosen paths, or nothing when the
// user cancelled.
struct TOpenDialog {
  QString FilterName;     // e.g. "Graphics Interchange Format (*.gif)"
  QString FilterPattern;  // e.g. "*.gif"
  bool MultiSelect = false;
  bool MustExist = true;

  [[nodiscard]] QString NameFilter() const;
  std::optional<QStringList> Execute(QWidget* parent) const;
};

// A folder picker starting at the desktop. Execute() returns the chosen folder,
// or nothing when the user cancelled.
struct TPathDialog {
  bool StartAtDesktop = true;
  bool ShowRootButtons = true;

  std::optional<QString> Execute(QWidget* parent) const;
};

}  // namespace tarnwell::ui
