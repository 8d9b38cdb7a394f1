#include "ui/toolkit/look.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>

namespace tarnwell::ui {

namespace {

// A light theme with its saturation turned well down: greys with a faint blue
// cast, and a muted blue for highlights. These are fixed colours rather than a
// computed desaturation so the look does not depend on the desktop's theme.
QPalette CalmPalette() {
  const QColor face(236, 237, 239);
  const QColor light(250, 250, 251);
  const QColor mid(190, 193, 198);
  const QColor dark(150, 154, 160);
  const QColor text(0, 0, 0);
  const QColor highlight(96, 126, 166);

  QPalette p;
  p.setColor(QPalette::Window, face);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::AlternateBase, QColor(244, 245, 247));
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, QColor(241, 242, 244));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Light, light);
  p.setColor(QPalette::Midlight, QColor(226, 228, 231));
  p.setColor(QPalette::Mid, mid);
  p.setColor(QPalette::Dark, dark);
  p.setColor(QPalette::Shadow, QColor(110, 113, 118));
  p.setColor(QPalette::Highlight, highlight);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, QColor(52, 84, 140));
  p.setColor(QPalette::ToolTipBase, QColor(250, 252, 182));
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, QColor(128, 131, 136));

  const QColor disabledText(140, 143, 148);
  p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
  p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
  p.setColor(QPalette::Disabled, QPalette::Base, QColor(246, 246, 247));
  p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(170, 176, 186));
  return p;
}

// The hints' simple style: black text in the desktop's font on pale yellow, a
// white upper and an olive lower border, margins of 6 (sides) and 3 (top and
// bottom) pixels, at most 240 pixels wide, no shadow (Qt's tooltips draw none).
QString HintStyleSheet() {
  return QStringLiteral(
             "QToolTip {"
             " color: black;"
             " background-color: rgb(250, 252, 182);"
             " border-style: solid;"
             " border-width: 1px;"
             " border-top-color: white;"
             " border-left-color: white;"
             " border-bottom-color: olive;"
             " border-right-color: olive;"
             " padding: 3px 6px;"
             " max-width: 240px;"
             "}");
}

}  // namespace

void ApplyLook(QApplication& app) {
  // The window's frame and its snapping to the screen edges are the window
  // manager's business; the style draws each kind of control in its own way.
  // The font is the desktop's.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
    QApplication::setStyle(fusion);  // the application takes ownership
  }
  QApplication::setPalette(CalmPalette());
  QToolTip::setPalette(CalmPalette());
  app.setStyleSheet(HintStyleSheet());
}

QString HintHtml(const QString& hint) {
  if (!hint.contains(QLatin1Char('\n'))) {
    return hint;
  }
  QString html = hint;
  html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return QStringLiteral("<qt>") + html + QStringLiteral("</qt>");
}

}  // namespace tarnwell::ui
