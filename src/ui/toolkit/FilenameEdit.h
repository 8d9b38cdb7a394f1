// A file-name edit: a line edit with a button at its right end that has a
// normal picture and a picture for hover and press. What the button does is
// left to the owner (ButtonClicked).
#pragma once

#include <QIcon>
#include <QLineEdit>

class QAction;

namespace tarnwell::ui {

class TFilenameEdit : public QLineEdit {
  Q_OBJECT

 public:
  TFilenameEdit(QWidget* parent, const QString& name, const QRect& place, const QIcon& normalGlyph,
                const QIcon& hotGlyph);

 signals:
  void ButtonClicked();
  // A click on the edit itself (not on its button).
  void Clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QAction* Button;  // owned by the edit
};

}  // namespace tarnwell::ui
