// Small builders the window's parts share: labels, pictures and buttons set up
// the way the window's design gives them.
#pragma once

#include <QIcon>
#include <QRect>
#include <QString>

class QFont;
class QLabel;
class QWidget;

namespace tarnwell::ui {

class TButton;
class TIconList;
class TImage;

// One of the program's built-in pictures by its name ("play", "clear_output").
[[nodiscard]] QIcon Picture(const char* name);

// A label named `name`, in `font`, black.
QLabel* MakeLabel(QWidget* parent, const char* name, const QFont& font);

// A picture named `name` at `place`, showing `icon` at its size (nothing for a
// null icon).
TImage* MakePicture(QWidget* parent, const char* name, const QRect& place, const QIcon& icon);

// A picture that works as a control (see TImage): the hand cursor, a hint that is
// also its accessible name, and a place in the tab order.
TImage* MakePictureButton(QWidget* parent, const char* name, const QRect& place, const QIcon& icon,
                          const QString& hint);

// A button with picture `icon` of `icons` (none with -1) and a hint. Screen
// readers name it by its caption, an icon-only one by its hint.
TButton* MakeButton(QWidget* parent, const char* name, const QRect& place, const QString& caption,
                    const TIconList& icons, int icon, const QString& hint = {});

}  // namespace tarnwell::ui
