#include "ui/toolkit/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tarnwell::ui {

namespace {

// Candidates in order of likeness. Liberation Sans and Arimo share Arial's
// metrics, close to Tahoma's; DejaVu Sans, the one family every Debian machine
// has, comes last before whatever fontconfig picks for "sans-serif".
QStringList FamiliesFor(TFace face) {
  switch (face) {
    case TFace::Tahoma:
      return {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
              QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")};
    case TFace::MsSansSerif:
      break;
  }
  return {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
          QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")};
}

}  // namespace

QFont MakeFont(TFace face, int pixelHeight, bool bold) {
  QString family = QStringLiteral("sans-serif");
  for (const QString& candidate : FamiliesFor(face)) {
    if (QFontDatabase::hasFamily(candidate)) {
      family = candidate;
      break;
    }
  }
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  // DejaVu Sans is much wider than the design's faces; its condensed cut comes
  // close to their widths, so captions keep the room the design gave them.
  // Other faces are left at their normal width rather than being stretched.
  if (family == QStringLiteral("DejaVu Sans")) {
    font.setStretch(QFont::SemiCondensed);
  }
  return font;
}

}  // namespace tarnwell::ui
