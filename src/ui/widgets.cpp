/*
 * Builds the window's common controls with shared settings (object names, plain-text labels,
 * HintHtml tool tips, accessible names) and loads the built-in SVG pictures from the ":/icons/"
 * resources, registering them first through InitIconResources. Picture buttons get an event filter
 * so that Enter presses them. ReplaceProblem and Sentence handle the core's problem texts that the
 * warning signs show.
 */
#include "ui/widgets.h"

#include "ui/toolkit/look.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

// The resources live in a static library; the linker drops their registration
// unless something refers to it, and Q_INIT_RESOURCE must be used outside any
// namespace.
static void InitIconResourcesOnce() { Q_INIT_RESOURCE(icons); }

namespace tarnwell::ui {

namespace {

// Enter presses a picture control as Space does (Qt's tool buttons take Space
// only): a picture works from the keyboard as a button does.
class TEnterPresses final : public QObject {
 public:
  // Because it is parented to the button, the filter is deleted together with it.
  explicit TEnterPresses(QToolButton* button) : QObject(button), button_(button) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Enter on the keypad carries KeypadModifier, so it is let through as plain too.
      const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
      if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        button_->click();
        // The key is consumed, so it goes no further after the click.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QToolButton* button_;
};

}  // namespace

void InitIconResources() {
  // The static's initialiser runs once, on the first call; later calls only read it.
  static const bool done = (InitIconResourcesOnce(), true);
  (void)done;
}

QIcon Picture(const char* name) {
  InitIconResources();
  return QIcon(QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg"));
}

QIcon HoverPicture(const char* normal, const char* hot) {
  QIcon icon = Picture(normal);
  const QString hotFile = QStringLiteral(":/icons/") + QLatin1String(hot) + QStringLiteral(".svg");
  // QSize() adds the hot file for every size.
  icon.addFile(hotFile, QSize(), QIcon::Active);
  icon.addFile(hotFile, QSize(), QIcon::Selected);
  return icon;
}

QFont ScaledFont(const QFont& font, double factor, bool bold) {
  QFont scaled = font;
  // A font sized in pixels has no point size (pointSizeF() is -1), so its pixel size is scaled and
  // rounded instead: 12 px at 0.9 gives 11 px.
  if (scaled.pointSizeF() > 0) {
    scaled.setPointSizeF(scaled.pointSizeF() * factor);
  } else {
    scaled.setPixelSize(qRound(scaled.pixelSize() * factor));
  }
  scaled.setBold(bold);
  return scaled;
}

QFrame* MakePanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  return panel;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QIcon& icon,
                        const QString& hint) {
  auto* button = new QPushButton(icon, caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  // It is not auto-default, so focusing it in a dialog does not make it take Enter.
  button->setAutoDefault(false);
  if (!hint.isEmpty()) {
    button->setToolTip(HintHtml(hint));
  }
  button->setAccessibleName(caption.isEmpty() ? hint : caption);
  return button;
}

QToolButton* MakePictureButton(QWidget* parent, const char* name, const QIcon& icon, QSize size, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(icon);
  button->setIconSize(size);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setToolTip(HintHtml(hint));
  button->setAccessibleName(hint);
  // With TabFocus the button is reached by Tab, but a click does not take the focus.
  button->setFocusPolicy(Qt::TabFocus);
  PressOnEnter(button);
  return button;
}

QLabel* MakeWarningSign(QWidget* parent, const char* name) {
  QLabel* sign = MakeLabel(parent, name);
  // The sign is drawn at the style's small icon size.
  const int size = parent->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, parent);
  sign->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, parent).pixmap(size, size));
  sign->hide();
  return sign;
}

void ShowWarning(QLabel* sign, const QString& reason) {
  sign->setToolTip(reason);
  sign->setAccessibleName(reason);
  // An empty reason hides the sign again.
  sign->setVisible(!reason.isEmpty());
}

bool ReplaceProblem(std::string& current, const std::string& problem) {
  // The result is true only when emptiness changes: "" to "x" or "x" to "" is true, while "x" to
  // "y" or "" to "" is false.
  const bool had = !current.empty();
  current = problem;
  return had != !current.empty();
}

QString Sentence(const std::string& text) {
  QString sentence = QString::fromStdString(text);
  if (!sentence.isEmpty()) {
    sentence[0] = sentence[0].toUpper();
    sentence += QLatin1Char('.');
  }
  return sentence;
}

void PressOnEnter(QToolButton* button) { button->installEventFilter(new TEnterPresses(button)); }

}  // namespace tarnwell::ui
