// TMainForm: the product settings — the installer's two values, checked, and
// what is derived from them.
#include "ui/main_window.h"

#include "ui/registry_access.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/picture.h"

#include "tarnwell/build_info.h"

#include <stdexcept>

namespace tarnwell::ui {

namespace {

// A product setting that is missing; the message is the one the user sees.
class ESettingMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace

void TMainForm::LoadProductSettings() {
  const QString product = QString::fromLatin1(kProductName);
  const QString maker = QString::fromLatin1(MakerWebHost);
  FeedbackAddress = QStringLiteral("mailto:") + QString::fromLatin1(FeedbackMailbox) + QLatin1Char('@');

  try {
    const char* message =
        "Could not determine the application's\r\nversion number!\r\n\r\nPlease re-install this software!";
    ProductVersion = ReadVersionFromRegistry(product);
    if (ProductVersion.isEmpty()) {
      throw ESettingMissing(message);
    }
    message = "Could not determinated the application's\r\nwebsite!\r\n\r\nPlease re-install this software!";
    ProductWebsite = ReadWebsiteFromRegistry(product);
    if (ProductWebsite.isEmpty()) {
      throw ESettingMissing(message);
    }
  } catch (const ESettingMissing& missing) {
    // This window is not the program's main window yet: the box is centred on
    // the screen.
    ShowMessage(this, TMessageKind::Error, TButtons::Ok,
                QString::fromLatin1(missing.what()) + QStringLiteral("\r\n"), TPlacement::CenterOnScreen);
    terminationRequested_ = true;
  }
  checkOnline_ = ReadCheckOnlineFromRegistry(product);

  // The host is recognised exactly as written, letter case included.
  if (ProductWebsite.contains(maker, Qt::CaseSensitive)) {
    WebsiteHost = maker;
    sLabelFXWebpage->setText(maker);
    FeedbackAddress += WebsiteHost;
  }
}

}  // namespace tarnwell::ui
