/*
 * Runs the open, save and folder dialogs modally from the settings kept in their structs. Each
 * builds a QFileDialog only for the call and, where the struct keeps a folder, writes back the
 * folder it ended in. The open and save dialogs share one way of building the filter text. The
 * save dialog loops until it gets a path that is new or writable, or the user cancels.
 */
#include "ui/toolkit/file_dialogs.h"

#include "ui/toolkit/message_box.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tarnwell::ui {

namespace {

// The description already names the pattern; Qt takes the pattern from the
// parentheses.
QString FilterText(const QString& name, const QString& pattern) {
  // Example: "GIF" with "*.gif" gives "GIF (*.gif)", while "GIF (*.gif)" stays as it is.
  return name.contains(pattern) ? name : name + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

}  // namespace

QString TOpenDialog::NameFilter() const { return FilterText(FilterName, FilterPattern); }

std::optional<QStringList> TOpenDialog::Execute(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  // Qt's own dialog matches name filters in any letter case (the model is not
  // asked for QDir::CaseSensitive), which is what GIF files named "*.GIF" need.
  dialog.setNameFilter(NameFilter());
  if (!Folder.isEmpty() && QFileInfo(Folder).isDir()) {
    dialog.setDirectory(Folder);
  }
  if (dialog.exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  const QStringList chosen = dialog.selectedFiles();
  if (!chosen.isEmpty()) {
    // The folder of the first chosen file is where the dialog opens next time; a cancel leaves
    // Folder as it was.
    Folder = QFileInfo(chosen.constFirst()).absolutePath();
  }
  return chosen;
}

QString TSaveDialog::NameFilter() const { return FilterText(FilterName, FilterPattern); }

bool TSaveDialog::Matches(const QString& path) const {
  const QRegularExpression pattern =
      QRegularExpression::fromWildcard(FilterPattern, Qt::CaseInsensitive);
  // Only the file name is matched, so the folders above it play no part; with "*.pdf",
  // "REPORT.PDF" matches.
  return pattern.match(QFileInfo(path).fileName()).hasMatch();
}

std::optional<QString> TSaveDialog::Execute(QWidget* parent, const QString& current,
                                            const QString& initialFolder) const {
  QString start = current;
  for (;;) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(NameFilter());
    dialog.setDefaultSuffix(DefaultExt);
    // The caller asks before replacing a file, once it is about to be written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!start.isEmpty()) {
      const QFileInfo info(start);
      dialog.setDirectory(info.absolutePath());
      dialog.selectFile(info.fileName());
    } else if (!initialFolder.isEmpty()) {
      dialog.setDirectory(initialFolder);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::nullopt;
    }
    const QString chosen = dialog.selectedFiles().constFirst();
    const QFileInfo info(chosen);
    // A new file, or an existing one that can be written, ends the loop; a read-only file brings
    // the dialog back at that same name after the warning.
    if (!info.exists() || info.isWritable()) {
      return chosen;
    }
    ShowMessage(parent, TMessageKind::Warning, TButtons::Ok,
                chosen + QStringLiteral("\r\nThis file is set to read-only.\r\nTry again with a different file name."));
    start = chosen;
  }
}

std::optional<QString> TPathDialog::Execute(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (const QFileInfo last(Folder); !Folder.isEmpty() && last.isDir()) {
    // absolutePath of a folder's info is its parent, so the picker opens one level up with the
    // last folder selected.
    dialog.setDirectory(last.absolutePath());
    dialog.selectFile(last.fileName());
  } else if (StartAtDesktop) {
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  Folder = dialog.selectedFiles().constFirst();
  return Folder;
}

}  // namespace tarnwell::ui
