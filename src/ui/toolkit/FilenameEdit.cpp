/*
 * A line edit with a trailing action button that carries one icon holding both pictures; the
 * action's trigger becomes ButtonClicked, and a left release inside the edit becomes Clicked.
 */
#include "ui/toolkit/FilenameEdit.h"

#include <QAction>
#include <QMouseEvent>

namespace tarnwell::ui {

TFilenameEdit::TFilenameEdit(QWidget* parent, const QString& name, const QRect& place,
                             const QIcon& normalGlyph, const QIcon& hotGlyph)
    : QLineEdit(parent) {
  setObjectName(name);
  setGeometry(place);
  // One icon with both pictures: the button shows the hot one while hovered
  // or pressed.
  QIcon glyph;
  for (const QSize& size : normalGlyph.availableSizes()) {
    glyph.addPixmap(normalGlyph.pixmap(size), QIcon::Normal);
    glyph.addPixmap(hotGlyph.pixmap(size), QIcon::Active);
    glyph.addPixmap(hotGlyph.pixmap(size), QIcon::Selected);
  }
  // A normal glyph that lists no sizes leaves the merged icon empty, and then the normal picture
  // alone is used, with no hot variant.
  if (glyph.isNull()) {
    glyph = normalGlyph;
  }
  Button = addAction(glyph, QLineEdit::TrailingPosition);
  connect(Button, &QAction::triggered, this, &TFilenameEdit::ButtonClicked);
}

void TFilenameEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit Clicked();
  }
}

}  // namespace tarnwell::ui
