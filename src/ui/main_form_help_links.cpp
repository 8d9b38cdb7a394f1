// TMainForm: the ways out of the program — the product's web page, the tutorial,
// feedback by mail, the donation page — the upgrade offer and the About dialog.
// Every link goes through OpenWithShell().
#include "ui/about_dialog.h"
#include "ui/main_form_private.h"
#include "ui/toolkit/message_box.h"

#include "tarnwell/build_info.h"

#include <memory>

namespace tarnwell::ui {

namespace {

const QString kFeedbackText = QStringLiteral(
    "Feedback\r\n\r\n"
    "  Please click on OK button to send any\r\n"
    "  comments or questions you may have!\r\n");

const QString kDonateText = QStringLiteral(
    "Donate this FREE software!\r\n\r\n"
    "  If you like Tarnwell you may like to\r\n"
    "  donate the very small sum of $15.00 or \u20AC15.00 on PayPal\r\n"
    "  to help us keep developing and updating. Thank you!\r\n\r\n"
    "  Click on OK button to donate.\r\n");

const QString kAboutDescription = QStringLiteral(
    "This software is absolutely free for any use, in\r\n"
    "any environment eg. personal or business.\r\n\r\n"
    "Use it, share it, like it!");

}  // namespace

void TMainFormPrivate::OnTutorialClicked() {
  OpenWithShell((product_.Website + QStringLiteral("?playvideo")).toStdString());
}

void TMainFormPrivate::OnWebsiteClicked() { OpenWithShell(product_.Website.toStdString()); }

void TMainFormPrivate::OnFeedbackClicked() {
  if (ShowMessage(&window_, TMessageKind::Information, TButtons::OkCancel, kFeedbackText) == TAnswer::Ok) {
    OpenWithShell(product_.FeedbackAddress.toStdString());
  }
}

void TMainFormPrivate::OnDonateClicked() {
  if (ShowMessage(&window_, TMessageKind::Information, TButtons::OkCancel, kDonateText) == TAnswer::Ok) {
    // Appended in place: GCC 12 misreads "string(...) + char* + char*" at -O2 as a
    // write past the temporary when <string> comes from a precompiled header.
    std::string address = "http://";
    address += MakerWebHost;
    address += "/tarnwell-donate.html";
    OpenWithShell(address);
  }
}

void TMainFormPrivate::OnNewerVersionFound(const QString& question) {
  if (ShowMessage(&window_, TMessageKind::Confirmation, TButtons::YesNo, question + QStringLiteral("\r\n")) ==
      TAnswer::Yes) {
    OpenWithShell(product_.Website.toStdString());
  }
}

void TMainFormPrivate::OnAboutClicked() {
  // Parented to this window only to be centred on it and modal to it; freed here.
  const auto dialog = std::make_unique<TAboutDialog>(&window_);
  dialog->SetTexts(QString::fromLatin1(kProductName), product_.Version, kAboutDescription,
                   QStringLiteral("http://") + product_.WebsiteHost + QStringLiteral("/"));
  dialog->adjustSize();
  QRect place = dialog->frameGeometry();
  place.moveCenter(window_.frameGeometry().center());
  dialog->move(place.topLeft());
  dialog->ShowDialog();
}

}  // namespace tarnwell::ui
