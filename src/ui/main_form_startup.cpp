// TMainForm: what runs when the window is made and when it goes — the start-up
// steps in their fixed order, the product settings, the hidden player page and
// the update check.
#include "ui/check_for_new_version_process.h"
#include "ui/image_list_part.h"
#include "ui/main_form_private.h"
#include "ui/online_requests.h"
#include "ui/preview_part.h"
#include "ui/product_settings_file.h"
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

void TMainFormPrivate::RunStartUpSteps() {
  // The list takes drops, but none while a job's thread runs.
  imageList_->InstallDropHandling([this] { return !JobRunning(); });

  // The product settings; a missing one has been reported and ends the program
  // once the window is made, but the remaining steps still run.
  LoadProductSettings();

  // The tutorial's player page: fetched once, never shown.
  LoadPlayerPage();

  window_.setWindowTitle(QString::fromLatin1(kProductName));

  // The empty preview: "Preview Image" as the name, no properties, the play and
  // pause icons hidden, no scale, nothing previewed; the window is idle (no job
  // has started). The image library was made with the window, before the
  // preview whose image reads through it.
  preview_->ClearPreview();
  UpdatePreviewHint();

  // The update check, last: the settings it reads are final now.
  StartUpdateCheck();
}

void TMainFormPrivate::Destroy() {
  // Nothing that runs in the background may reach the window once it goes: the
  // update check (and any job) is stopped and waited for, the player page's
  // fetch is aborted. The preview closes its image as it goes, and the image
  // library, declared before the parts, is released after them.
  jobs_.StopAll();
  playerNetwork_.reset();
  KeepRemembered();
}

void TMainFormPrivate::LoadProductSettings() {
  const QString product = QString::fromLatin1(kProductName);
  const QString maker = QString::fromLatin1(MakerWebHost);
  product_.FeedbackAddress = QStringLiteral("mailto:") + QString::fromLatin1(FeedbackMailbox) + QLatin1Char('@');

  try {
    const char* message =
        "Could not determine the application's\r\nversion number!\r\n\r\nPlease re-install this software!";
    product_.Version = ReadVersionSetting(product);
    if (product_.Version.isEmpty()) {
      throw ESettingMissing(message);
    }
    // The wording users have always seen, "determinated" included.
    message = "Could not determinated the application's\r\nwebsite!\r\n\r\nPlease re-install this software!";
    product_.Website = ReadWebsiteSetting(product);
    if (product_.Website.isEmpty()) {
      throw ESettingMissing(message);
    }
  } catch (const ESettingMissing& missing) {
    // This window is not the program's main window yet: the box is centred on
    // the screen.
    ShowMessage(&window_, TMessageKind::Error, TButtons::Ok,
                QString::fromLatin1(missing.what()) + QStringLiteral("\r\n"), TPlacement::CenterOnScreen);
    terminationRequested_ = true;
  }
  checkOnline_ = ReadCheckOnlineSetting(product);

  // The host is recognised exactly as written, letter case included.
  if (product_.Website.contains(maker, Qt::CaseSensitive)) {
    product_.WebsiteHost = maker;
    statusLine_->SetLinkCaption(maker);
    product_.FeedbackAddress += product_.WebsiteHost;
  }
}

void TMainFormPrivate::LoadPlayerPage() {
  if (!onlineServer_ || !checkOnline_) {
    return;
  }
  playerNetwork_ = std::make_unique<QNetworkAccessManager>();
  FetchAndDrop(*playerNetwork_, *onlineServer_,
               QStringLiteral("/requests/hplayer.php?videoID=") + QString::fromLatin1(TutorialVideoId));
}

TJobThread* TMainFormPrivate::UpdateCheck() const { return updateCheck_; }

void TMainFormPrivate::StartUpdateCheck() {
  if (!onlineServer_ || !checkOnline_) {
    return;
  }
  auto* job = new TCheckForNewVersionProcess(*onlineServer_, product_.Version);
  connect(job, &TCheckForNewVersionProcess::TutorialFound, this, &TMainFormPrivate::OnTutorialFound);
  connect(job, &TCheckForNewVersionProcess::NewerVersionFound, this, &TMainFormPrivate::OnNewerVersionFound);
  updateCheck_ = job;
  TrackJob(job);
  job->start();
}

}  // namespace tarnwell::ui
