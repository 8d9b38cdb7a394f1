#include "ui/toolkit/Fonts.h"

#include <QStringList>

namespace tarnwell::ui {

namespace {

// Candidates in order of likeness. Liberation Sans and Arimo share Arial's
// metrics, close to Tahoma's; DejaVu Sans Condensed is the narrowest face of the
// one family every Debian machine has; plain "sans-serif" lets fontconfig decide.
QStringList FamiliesFor(TFace face) {
  switch (face) {
    case TFace::Tahoma:
      return {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
              QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans"),
              QStringLiteral("sans-serif")};
    case TFace::MsSansSerif:
      break;
  }
  return {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
          QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans"),
          QStringLiteral("sans-serif")};
}

}  // namespace

QFont MakeFont(TFace face, int pixelHeight, bool bold) {
  QFont font;
  font.setFamilies(FamiliesFor(face));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

}  // namespace tarnwell::ui
