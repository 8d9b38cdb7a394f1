/*
 * Builds the About dialog's fixed layout in its constructor and fills its labels only when the
 * window becomes active. SetTexts stores the four texts, ShowDialog runs the dialog modally, and
 * each WindowActivate runs FormActivate, which writes the texts and condenses any that would pass
 * the bevel's right edge. OK and Esc both end in accept().
 */
#include "ui/unit_about_dialog.h"

#include "ui/toolkit/buttons.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/icon_list.h"
#include "ui/toolkit/panel.h"
#include "ui/toolkit/picture.h"

#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>

namespace tarnwell::ui {

namespace {

const QString kNotice = QStringLiteral("Copyright \u00A9 Velmora. Free for everyone.");

// Labels show their text as plain text, never as markup, and in black whatever the palette holds.
QLabel* MakeLabel(QWidget* parent, const char* name, const QPoint& place, const QFont& font) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(font);
  label->setTextFormat(Qt::PlainText);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(p);
  label->move(place);
  return label;
}

// A picture scaled proportionally into `place`, kept at its top left, with a
// transparent background.
TImage* MakePicture(QWidget* parent, const char* name, const QRect& place, const QString& resource) {
  auto* image = new TImage(parent, QString::fromLatin1(name), place);
  image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const QIcon picture(resource);
  // This is the size QIcon reports for a 1024×1024 request (never larger), fitted into `place`
  // without distortion: a 200×400 picture in the 102×128 box becomes 64×128.
  const QSize side = picture.actualSize(QSize(1024, 1024)).scaled(place.size(), Qt::KeepAspectRatio);
  image->setPixmap(picture.pixmap(side));
  return image;
}

// Sets a label's text; the label sizes itself to it. A text that would reach past
// `rightEdge` (the faces here are wider than the design's) gets the condensed cut
// of its face.
void SetLabelText(QLabel* label, const QString& text, int rightEdge) {
  label->setText(text);
  label->adjustSize();
  // Only one step is tried: the condensed cut is kept whatever width it then takes.
  if (label->geometry().right() > rightEdge) {
    QFont condensed = label->font();
    condensed.setStretch(QFont::Condensed);
    label->setFont(condensed);
    label->adjustSize();
  }
}

}  // namespace

TAboutDialog::TAboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  // The pictures below are loaded from the icon resources, which must be registered first.
  InitIconResources();
  setObjectName(QStringLiteral("AboutDialog"));
  setWindowTitle(QStringLiteral("About"));
  setFixedSize(kClientWidth, kClientHeight);

  sPanel1 = new TPanel(this, QStringLiteral("sPanel1"), QRect(0, 0, kClientWidth, kClientHeight), TBorder::Raised);

  sBevel1 = new QFrame(sPanel1);
  sBevel1->setObjectName(QStringLiteral("sBevel1"));
  sBevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  sBevel1->setGeometry(12, 12, 364, 155);

  // Image1 is made after the logo, at the same top left, so it is drawn above it.
  ImageAppLogo = MakePicture(sPanel1, "ImageAppLogo", QRect(26, 24, 102, 128), QStringLiteral(":/icons/tarnwell.svg"));
  Image1 = MakePicture(sPanel1, "Image1", QRect(26, 24, 102, 102), QStringLiteral(":/icons/about_gloss.svg"));

  sLabelSoftwareName = MakeLabel(sPanel1, "sLabelSoftwareName", {144, 28}, MakeFont(TFace::MsSansSerif, 12, true));
  sLabel1 = MakeLabel(sPanel1, "sLabel1", {148, 52}, MakeFont(TFace::MsSansSerif, 11));
  sLabel2 = MakeLabel(sPanel1, "sLabel2", {148, 70}, MakeFont(TFace::MsSansSerif, 11));
  sLabelDescription = MakeLabel(sPanel1, "sLabelDescription", {148, 96}, MakeFont(TFace::MsSansSerif, 11));

  sBitBtnOK = new TButton(sPanel1, QStringLiteral("sBitBtnOK"), QRect(154, 180, 80, 28), QStringLiteral("OK"));
  sBitBtnOK->SetShowFocus(false);
  connect(sBitBtnOK, &QPushButton::clicked, this, &TAboutDialog::sBitBtnOKClick);
}

void TAboutDialog::SetTexts(const QString& productName, const QString& version, const QString& description,
                            const QString& webAddress) {
  productName_ = productName;
  version_ = version;
  description_ = description;
  webAddress_ = webAddress;
}

void TAboutDialog::ShowDialog() { exec(); }

void TAboutDialog::FormActivate() {
  setWindowTitle(QStringLiteral("About ") + productName_);
  // Texts stay inside the bevel, clear of its edge.
  const int rightEdge = sBevel1->geometry().right() - 4;
  SetLabelText(sLabelSoftwareName, productName_ + QLatin1Char(' ') + version_, rightEdge);
  SetLabelText(sLabel1, kNotice, rightEdge);
  SetLabelText(sLabel2, webAddress_, rightEdge);
  QString description = description_;
  // A copy is changed because replace() works in place; description_ keeps its CRLF line ends for
  // the next activation.
  SetLabelText(sLabelDescription, description.replace(QStringLiteral("\r\n"), QStringLiteral("\n")), rightEdge);
  sBitBtnOK->setFocus();
}

void TAboutDialog::sBitBtnOKClick() { accept(); }

// The base class handles the event first; activation then rewrites the texts every time, so texts
// set between two activations show at the next one.
bool TAboutDialog::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  if (event->type() == QEvent::WindowActivate) {
    FormActivate();
  }
  return handled;
}

void TAboutDialog::keyPressEvent(QKeyEvent* event) {
  // Esc presses OK, so both ways out run the same handler.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // QDialog would call reject() on Esc; clicking OK instead makes exec() end accepted both ways.
    sBitBtnOK->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace tarnwell::ui
