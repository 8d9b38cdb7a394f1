/*
 * Shows a file path that the user sets through the save dialog behind the trailing button or by
 * dropping a file, never by typing. ClickButton and dropEvent both end in TakePath, which keeps
 * the path's folder in initialFolder_ as the dialog's start while the text is empty. Clicks and
 * Enter or Space on the edit itself only emit Clicked, leaving the owner to decide what follows.
 */
#include "ui/toolkit/filename_edit.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <utility>

namespace tarnwell::ui {

TFilenameEdit::TFilenameEdit(QWidget* parent, const QIcon& glyph, TSaveDialog dialog)
    : QLineEdit(parent), dialog_(std::move(dialog)) {
  setReadOnly(true);
  setAcceptDrops(true);
  QAction* button = addAction(glyph, QLineEdit::TrailingPosition);  // owned by the edit
  connect(button, &QAction::triggered, this, &TFilenameEdit::ClickButton);
}

void TFilenameEdit::ClickButton() {
  if (const std::optional<QString> chosen = dialog_.Execute(this, text(), initialFolder_)) {
    TakePath(*chosen);
  }
  // Emitted on a cancel as well, and after any new text has already been set.
  emit AfterDialog();
}

void TFilenameEdit::TakePath(const QString& path) {
  initialFolder_ = QFileInfo(path).absolutePath();
  setText(path);
}

void TFilenameEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  // A press that is dragged off the edit before it is released does not count as a click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit Clicked();
  }
}

void TFilenameEdit::keyPressEvent(QKeyEvent* event) {
  // The text cannot be typed, so these keys open the dialog as a click would:
  // the way to choose a file without the mouse.
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // KeypadModifier lets the keypad's Enter count; with Ctrl, Shift or Alt held, the key goes
      // on to QLineEdit.
      if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        emit Clicked();
        return;
      }
      break;
    default:
      break;
  }
  QLineEdit::keyPressEvent(event);
}

QString TFilenameEdit::DroppedFile(const QMimeData* data) const {
  if (data == nullptr || !data->hasUrls()) {
    return {};
  }
  for (const QUrl& url : data->urls()) {
    // Remote URLs are passed over, and so are folders and names the filter refuses; the first file
    // that remains wins.
    if (!url.isLocalFile()) {
      continue;
    }
    const QString path = url.toLocalFile();
    if (!QFileInfo(path).isDir() && dialog_.Matches(path)) {
      return path;
    }
  }
  return {};
}

void TFilenameEdit::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TFilenameEdit::dragMoveEvent(QDragMoveEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TFilenameEdit::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  TakePath(path);
}

}  // namespace tarnwell::ui
