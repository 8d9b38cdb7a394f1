// TMainForm: what runs when the window is made and when it goes — the start-up
// steps in their fixed order, the product settings, the hidden player page and
// the update check.
#include "ui/main_window.h"

#include "ui/check_for_new_version_process.h"
#include "ui/image_list_part.h"
#include "ui/online_requests.h"
#include "ui/preview_part.h"
#include "ui/registry_access.h"
#include "ui/status_line.h"
#include "ui/toolkit/message_box.h"

#include "tarnwell/build_info.h"

#include <QNetworkAccessManager>

#include <stdexcept>

namespace tarnwell::ui {

namespace {

// A product setting that is missing; the message is the one the user sees.
class ESettingMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace

void TMainForm::FormCreate() {
  // 1. The list's drop handling: no drop is taken while a job's thread runs.
  imageList_->InstallDropHandling([this] { return !JobRunning(); });

  // 2. The product settings; a missing one has been reported and ends the program
  //    once the window is made, but the remaining steps still run.
  LoadProductSettings();

  // 3. The tutorial player has no visible part in this program; its place is kept
  //    out of sight all the same, below the left half, which clips it.
  imageList_->MoveBrowserPlayerOutOfSight();

  // 4. The player page: fetched once, never shown.
  LoadPlayerPage();

  // 5. The caption.
  setWindowTitle(QString::fromLatin1(kProductName));

  // 6. (The image library was made with the window, before the preview whose
  //    image reads through it; nothing has opened an image yet.)

  // 7. (The skin engine's folder: this program has one built-in look, put on by
  //    ApplyLook() before any window exists.)

  // 8. and 9. The empty preview state: "Preview Image" as the name, no
  //    properties, the play and pause icons placed (hidden with no image open),
  //    no scale, nothing previewed. (The window is idle: no job has started.)
  preview_->ClearPreview();

  // 10. The list counter, right-aligned 8 pixels from the left half's edge.
  imageList_->UpdateListInfo();

  // 11.
  UpdatePreviewHint();

  // 12. (The play and pause icons' normal pictures, to undo the hover pictures
  //     with, were kept by the preview as it was built.)

  // 13. The update check, last: the settings it reads are final now.
  StartUpdateCheck();
}

void TMainForm::FormDestroy() {
  // Nothing that runs in the background may reach the window once it goes: the
  // update check (and any job) is stopped and waited for, the player page's
  // fetch is aborted. The preview closes its image as it goes, and the image
  // library, declared before the parts, is released after them.
  jobs_.StopAll();
  playerNetwork_.reset();
  KeepRemembered();
}

void TMainForm::LoadProductSettings() {
  const QString product = QString::fromLatin1(kProductName);
  const QString maker = QString::fromLatin1(MakerWebHost);
  product_.FeedbackAddress = QStringLiteral("mailto:") + QString::fromLatin1(FeedbackMailbox) + QLatin1Char('@');

  try {
    const char* message =
        "Could not determine the application's\r\nversion number!\r\n\r\nPlease re-install this software!";
    product_.Version = ReadVersionFromRegistry(product);
    if (product_.Version.isEmpty()) {
      throw ESettingMissing(message);
    }
    message = "Could not determinated the application's\r\nwebsite!\r\n\r\nPlease re-install this software!";
    product_.Website = ReadWebsiteFromRegistry(product);
    if (product_.Website.isEmpty()) {
      throw ESettingMissing(message);
    }
  } catch (const ESettingMissing& missing) {
    // This window is not the program's main window yet: the box is centred on
    // the screen.
    ShowMessage(this, TMessageKind::Error, TButtons::Ok, QString::fromLatin1(missing.what()) + QStringLiteral("\r\n"),
                TPlacement::CenterOnScreen);
    terminationRequested_ = true;
  }
  checkOnline_ = ReadCheckOnlineFromRegistry(product);

  // The host is recognised exactly as written, letter case included.
  if (product_.Website.contains(maker, Qt::CaseSensitive)) {
    product_.WebsiteHost = maker;
    statusLine_->SetLinkCaption(maker);
    product_.FeedbackAddress += product_.WebsiteHost;
  }
}

void TMainForm::LoadPlayerPage() {
  if (!onlineServer_ || !checkOnline_) {
    return;
  }
  playerNetwork_ = std::make_unique<QNetworkAccessManager>();
  FetchAndDrop(*playerNetwork_, *onlineServer_,
               QStringLiteral("/requests/hplayer.php?videoID=") + QString::fromLatin1(TutorialVideoId));
}

TJobThread* TMainForm::UpdateCheck() const { return updateCheck_; }

void TMainForm::StartUpdateCheck() {
  if (!onlineServer_ || !checkOnline_) {
    return;
  }
  auto* job = new TCheckForNewVersionProcess(*this, *onlineServer_);
  updateCheck_ = job;
  TrackJob(job);
  job->Start();
}

}  // namespace tarnwell::ui
