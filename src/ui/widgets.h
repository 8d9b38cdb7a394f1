// Small builders the window's parts share, so that every button, picture and
// panel of the window is set up the same way, and the program's built-in
// pictures.
#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

#include <string>

class QFont;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace tarnwell::ui {

// Makes the program's built-in pictures (the icon resources) available. Safe to
// call more than once.
void InitIconResources();

// One of the program's built-in pictures by its name ("play", "clear_output").
[[nodiscard]] QIcon Picture(const char* name);
// A picture with a second one for the mouse over it (a tool button shows its
// icon's Active mode while hovered) and while it is pressed.
[[nodiscard]] QIcon HoverPicture(const char* normal, const char* hot);

// `font` scaled by `factor`, bold or not: the window's smaller and larger
// captions follow the desktop's font.
[[nodiscard]] QFont ScaledFont(const QFont& font, double factor, bool bold = false);

// A panel: a frame with a thin raised edge, named `name`.
QFrame* MakePanel(QWidget* parent, const char* name);

// A label named `name`.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = {});

// A push button with a picture (none for a null icon) and a hint. Screen readers
// name it by its caption, an icon-only one by its hint. It never becomes the
// dialog's default button.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QIcon& icon,
                        const QString& hint = {});

// A picture that works as a control: a flat tool button showing `icon` at
// `size`, with the hand cursor, a hint that is also its accessible name, and a
// place in the tab order (Space and Enter press it).
QToolButton* MakePictureButton(QWidget* parent, const char* name, const QIcon& icon, QSize size, const QString& hint);

// A warning sign that says why a choice cannot be used: hidden until
// ShowWarning() gives it a reason, which is its hint and its accessible name.
QLabel* MakeWarningSign(QWidget* parent, const char* name);
void ShowWarning(QLabel* sign, const QString& reason);

// Keeps `current` as the problem now shown beside a choice and tells whether the
// choice turned unusable or usable again (a problem appeared or went), which is
// when a part announces it.
[[nodiscard]] bool ReplaceProblem(std::string& current, const std::string& problem);

// The core's words for a problem ("a margin of 10 pt leaves ...") as the window
// shows them: a sentence, its first letter a capital, a full stop at its end.
// Empty for an empty text.
[[nodiscard]] QString Sentence(const std::string& text);

// Makes Enter press `button` as Space does (Qt's tool buttons take Space only), so
// that a picture or a link works from the keyboard as a push button does.
void PressOnEnter(QToolButton* button);

}  // namespace tarnwell::ui
