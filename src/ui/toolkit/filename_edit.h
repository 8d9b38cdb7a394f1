// A file-name edit: a line edit whose text is a file's path, with a button at
// its right end (its icon's Active picture shows while it is hovered and
// pressed) that runs a save dialog.
//
// The text is set by the dialog, by dropping a file onto the edit, or by the
// owner; it cannot be typed. The dialog starts at the folder and name of the
// current text (at the folder of the last confirmed file when the text is
// empty); a confirmed path becomes the text (textChanged follows), and
// AfterDialog() is emitted once the dialog is gone, confirmed or not. Of the
// files dropped onto the edit, the first whose name matches the dialog's
// filter becomes the text; other drops are refused.
#pragma once

#include "ui/toolkit/file_dialogs.h"

#include <QIcon>
#include <QLineEdit>

class QMimeData;

namespace tarnwell::ui {

class TFilenameEdit : public QLineEdit {
  Q_OBJECT

 public:
  TFilenameEdit(QWidget* parent, const QIcon& glyph, TSaveDialog dialog);

  // The button's click action: runs the dialog (modal) as described above.
  void ClickButton();

  // The folder the dialog opens in while the text is empty: the folder of the
  // file chosen last.
  [[nodiscard]] const QString& StartFolder() const { return initialFolder_; }
  void SetStartFolder(const QString& folder) { initialFolder_ = folder; }

 signals:
  // A click on the edit itself (not on its button), or Enter or Space while it
  // has the keyboard focus.
  void Clicked();
  // The dialog has closed, whether a file was chosen or not.
  void AfterDialog();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The first dropped local file the dialog's filter takes; empty when none.
  [[nodiscard]] QString DroppedFile(const QMimeData* data) const;
  // Makes `path` the text and its folder the starting folder of the next dialog.
  void TakePath(const QString& path);

  const TSaveDialog dialog_;
  QString initialFolder_;
};

}  // namespace tarnwell::ui
