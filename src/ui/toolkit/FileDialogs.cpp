/*
 * Each Execute() builds a modal QFileDialog from the stored settings and returns the chosen paths,
 * or nothing when the dialog is not accepted.
 */
#include "ui/toolkit/FileDialogs.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace tarnwell::ui {

// E.g. name "GIF images" and pattern "*.gif" give "GIF images (*.gif)", while "Graphics
// Interchange Format (*.gif)" is returned unchanged.
QString TOpenDialog::NameFilter() const {
  // The description already names the pattern; Qt takes the pattern from
  // the parentheses.
  return FilterName.contains(FilterPattern) ? FilterName
                                            : FilterName + QStringLiteral(" (") + FilterPattern + QLatin1Char(')');
}

std::optional<QStringList> TOpenDialog::Execute(QWidget* parent) const {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Both modes only let existing files be chosen.
  dialog.setFileMode(MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dialog.setNameFilter(NameFilter());
  if (dialog.exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  return dialog.selectedFiles();
}

std::optional<QString> TPathDialog::Execute(QWidget* parent) const {
  QFileDialog dialog(parent);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (StartAtDesktop) {
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
  }
  // An accepted dialog with no selection is also treated as a cancel.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialog.selectedFiles().constFirst();
}

}  // namespace tarnwell::ui
