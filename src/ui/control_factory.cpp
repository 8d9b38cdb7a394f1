/*
 * Builders the window's parts share. Picture turns a name into an SVG from the :/icons/ resources.
 * MakeLabel, MakePicture and MakeButton each create one control under `parent` with an object
 * name. MakePictureButton adds a hand cursor, hint, accessible name and tab focus to what
 * MakePicture gives. Every hint goes through HintHtml.
 */
#include "ui/control_factory.h"

#include "ui/toolkit/buttons.h"
#include "ui/toolkit/icon_list.h"
#include "ui/toolkit/look.h"
#include "ui/toolkit/picture.h"

#include <QLabel>

namespace tarnwell::ui {

QIcon Picture(const char* name) {
  // "play" gives ":/icons/play.svg".
  return QIcon(QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg"));
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QFont& font) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(font);
  QPalette p = label->palette();
  // The text is black whatever the style's palette says.
  p.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(p);
  return label;
}

TImage* MakePicture(QWidget* parent, const char* name, const QRect& place, const QIcon& icon) {
  auto* image = new TImage(parent, QString::fromLatin1(name), place);
  if (!icon.isNull()) {
    // The pixmap is rendered at the picture's own size; a null icon leaves it empty.
    image->setPixmap(icon.pixmap(place.size()));
  }
  return image;
}

TImage* MakePictureButton(QWidget* parent, const char* name, const QRect& place, const QIcon& icon,
                          const QString& hint) {
  TImage* image = MakePicture(parent, name, place, icon);
  image->setCursor(Qt::PointingHandCursor);
  image->setToolTip(HintHtml(hint));
  image->setAccessibleName(hint);
  image->setFocusPolicy(Qt::TabFocus);
  return image;
}

TButton* MakeButton(QWidget* parent, const char* name, const QRect& place, const QString& caption,
                    const TIconList& icons, int icon, const QString& hint) {
  auto* b = new TButton(parent, QString::fromLatin1(name), place, caption);
  // Any negative index means no icon, and the icon size is left as it was.
  if (icon >= 0) {
    b->setIcon(icons.Icon(icon));
    b->setIconSize(icons.Size());
  }
  if (!hint.isEmpty()) {
    b->setToolTip(HintHtml(hint));
  }
  // An icon-only button is named by its hint; with neither caption nor hint the name is empty.
  b->setAccessibleName(caption.isEmpty() ? hint : caption);
  return b;
}

}  // namespace tarnwell::ui
