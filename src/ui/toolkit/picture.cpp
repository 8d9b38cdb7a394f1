#include "ui/toolkit/picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace tarnwell::ui {

namespace {

// What assistive tools see of a picture: a button or link they can press when
// it is a control, an image otherwise.
class TImageAccessible final : public QAccessibleWidget {
 public:
  explicit TImageAccessible(TImage* image) : QAccessibleWidget(image) {}

  // A picture that shows text (a link) is named by it unless given a name.
  QString text(QAccessible::Text kind) const override {
    const QString own = QAccessibleWidget::text(kind);
    return kind == QAccessible::Name && own.isEmpty() ? Image()->text() : own;
  }

  QAccessible::Role role() const override {
    if (!Image()->Pressable()) {
      return QAccessible::Graphic;
    }
    return Image()->text().isEmpty() ? QAccessible::Button : QAccessible::Link;
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (Image()->Pressable()) {
      names.prepend(pressAction());
    }
    return names;
  }

  void doAction(const QString& actionName) override {
    if (actionName == pressAction() && Image()->Pressable() && Image()->isEnabled()) {
      Image()->Click();
    } else {
      QAccessibleWidget::doAction(actionName);
    }
  }

 private:
  TImage* Image() const { return static_cast<TImage*>(widget()); }
};

QAccessibleInterface* ImageAccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(TImage::staticMetaObject.className()) && object != nullptr && object->isWidgetType()) {
    return new TImageAccessible(static_cast<TImage*>(object));
  }
  return nullptr;
}

}  // namespace

TImage::TImage(QWidget* parent, const QString& name, const QRect& place) : QLabel(parent) {
  // Qt keeps the factory for the life of the process; registering it once is enough.
  [[maybe_unused]] static const bool factoryInstalled = (QAccessible::installFactory(&ImageAccessibleFactory), true);
  setObjectName(name);
  setGeometry(place);
  setMouseTracking(true);
}

void TImage::Click() { emit Clicked(); }

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    Click();
  }
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
  QLabel::mouseMoveEvent(event);
  // The move is this picture's alone: a label leaves it to its parent, whose
  // own mouse-move handler would then undo what this one did.
  event->accept();
  emit MouseMoved(event->position().toPoint());
}

void TImage::keyPressEvent(QKeyEvent* event) {
  const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
  if (Pressable() && plain &&
      (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    Click();
    return;
  }
  QLabel::keyPressEvent(event);
}

void TImage::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (hasFocus()) {
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
  }
}

}  // namespace tarnwell::ui
