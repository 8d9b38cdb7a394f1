/*
 * Builds the About dialog: a raised frame holding the logo beside a column of four labels, with OK
 * centred beneath. SetTexts stores the texts and calls ShowTexts, which writes them into the
 * labels. ShowTexts runs again at every window activation, so the labels show the last stored
 * texts whenever the dialog comes to the front. OK accepts the dialog, and Esc without modifiers
 * clicks OK. The fixed-size constraint lets the layout set the dialog's size from its contents,
 * and the user cannot resize it.
 */
#include "ui/about_dialog.h"

#include "ui/toolkit/buttons.h"
#include "ui/widgets.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace tarnwell::ui {

namespace {

const QString kNotice = QStringLiteral("Copyright \u00A9 Velmora. Free for everyone.");
// The logo's height; the gloss lies over its upper part.
constexpr int kLogoHeight = 128;

// A picture of the logo, scaled proportionally to `height`.
QLabel* MakeLogo(QWidget* parent) {
  QLabel* logo = MakeLabel(parent, "ImageAppLogo");
  const QIcon picture = Picture("tarnwell");
  // The icon's natural size, asked for up to 1024 square, is fitted into 128 by 128 keeping its
  // ratio: a 512 by 256 picture becomes 128 by 64.
  const QSize size = picture.actualSize(QSize(1024, 1024)).scaled(QSize(kLogoHeight, kLogoHeight), Qt::KeepAspectRatio);
  logo->setPixmap(picture.pixmap(size));
  logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return logo;
}

}  // namespace

TAboutDialog::TAboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("AboutDialog"));
  setWindowTitle(QStringLiteral("About"));

  // The texts and the logo in a raised frame, OK centred beneath.
  auto* bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("sBevel1"));
  bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  nameLabel_ = MakeLabel(bevel, "sLabelSoftwareName");
  // The product's name is 12/11 of the label's font size and bold.
  nameLabel_->setFont(ScaledFont(nameLabel_->font(), 12.0 / 11.0, true));
  noticeLabel_ = MakeLabel(bevel, "sLabel1");
  addressLabel_ = MakeLabel(bevel, "sLabel2");
  descriptionLabel_ = MakeLabel(bevel, "sLabelDescription");
  auto* texts = new QVBoxLayout();
  texts->setSpacing(4);
  texts->addWidget(nameLabel_);
  texts->addWidget(noticeLabel_);
  texts->addWidget(addressLabel_);
  texts->addSpacing(8);
  texts->addWidget(descriptionLabel_);
  // The stretch keeps the texts at the top when the logo is taller than they are.
  texts->addStretch(1);
  auto* inside = new QHBoxLayout(bevel);
  inside->setContentsMargins(14, 12, 14, 12);
  inside->setSpacing(16);
  inside->addWidget(MakeLogo(bevel), 0, Qt::AlignTop);
  // The texts take the frame's spare width; the logo keeps its own.
  inside->addLayout(texts, 1);

  okButton_ = new TButton(this, QStringLiteral("sBitBtnOK"), QStringLiteral("OK"));
  okButton_->SetShowFocus(false);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->addWidget(bevel, 1);
  column->addWidget(okButton_, 0, Qt::AlignHCenter);
  // The dialog keeps the size its texts give it.
  column->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutDialog::SetTexts(const QString& productName, const QString& version, const QString& description,
                            const QString& webAddress) {
  productName_ = productName;
  version_ = version;
  description_ = description;
  webAddress_ = webAddress;
  ShowTexts();
}

void TAboutDialog::ShowDialog() { exec(); }

void TAboutDialog::ShowTexts() {
  // Set here too, so the title follows the stored product name instead of the plain title the
  // constructor gives.
  setWindowTitle(QStringLiteral("About ") + productName_);
  nameLabel_->setText(productName_ + QLatin1Char(' ') + version_);
  noticeLabel_->setText(kNotice);
  addressLabel_->setText(webAddress_);
  QString description = description_;
  // A copy is edited, so description_ keeps its CRLF pairs while the label shows one line break
  // for each.
  descriptionLabel_->setText(description.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // The keyboard starts on OK each time the texts are written, that is on every activation.
  okButton_->setFocus();
}

bool TAboutDialog::event(QEvent* event) {
  // QDialog handles the event first; its result is returned unchanged.
  const bool handled = QDialog::event(event);
  if (event->type() == QEvent::WindowActivate) {
    ShowTexts();
  }
  return handled;
}

void TAboutDialog::keyPressEvent(QKeyEvent* event) {
  // Esc presses OK, so both ways out run the same handler.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // Clicking OK emits clicked, which accepts the dialog.
    okButton_->click();
    return;
  }
  // Other keys, and Esc with any modifier, go to QDialog.
  QDialog::keyPressEvent(event);
}

}  // namespace tarnwell::ui
