// TMainForm: what runs when the window is made and when it goes — the start-up
// steps in their fixed order, the hidden player page and the update check.
#include "ui/main_window.h"

#include "ui/check_for_new_version_process.h"
#include "ui/online_requests.h"
#include "ui/toolkit/panel.h"

#include "imaging/image_library.h"
#include "imaging/multi_frame_image.h"
#include "tarnwell/build_info.h"

#include <QLabel>
#include <QNetworkAccessManager>

namespace tarnwell::ui {

void TMainForm::FormCreate() {
  // 1. The list's drop handling.
  InstallListDropHandling();

  // 2. The product settings; a missing one has been reported and ends the program
  //    once the window is made, but the remaining steps still run.
  LoadProductSettings();

  // 3. The tutorial player has no visible part in this program; its place is kept
  //    out of sight all the same, below the left half, which clips it.
  WebBrowserPlayer->move(WebBrowserPlayer->x(), 5000);

  // 4. The player page: fetched once, never shown.
  LoadPlayerPage();

  // 5. The caption.
  setWindowTitle(QString::fromLatin1(kProductName));

  // 6. The image library, before anything can open an image.
  imageLibrary_ = std::make_unique<imaging::TImageLibrary>();
  images_ = std::make_unique<imaging::TMultiFrameImage>(*imageLibrary_);

  // 7. (The skin engine's folder: this program has one built-in look, put on by
  //    ApplyLook() before any window exists.)

  // 8. The empty preview state: "Preview Image" as the name, no properties, the
  //    play and pause icons placed (hidden with no image open), no scale.
  ClearPreview();

  // 9. Idle, nothing previewed.
  IsConverting = false;
  PreviewFileName.clear();

  // 10. The list counter, right-aligned 8 pixels from the left half's edge.
  sLabelListInfo->setText(QStringLiteral("0 / 0"));
  sLabelListInfo->adjustSize();
  sLabelListInfo->move(sPanel1->width() - sLabelListInfo->width() - 8, sLabelListInfo->y());

  // 11.
  UpdatePreviewHint();

  // 12. Copies of the play and pause icons' normal pictures, to undo the hover
  //     pictures with.
  SaveAnimationIcons();

  // 13. The update check, last: the settings it reads are final now.
  StartUpdateCheck();
}

void TMainForm::FormDestroy() {
  // Nothing that runs in the background may reach the window once it goes: the
  // update check (and any job) is stopped and waited for, the player page's
  // fetch is aborted.
  jobs_.StopAll();
  playerNetwork_.reset();
  // (SavedPlayIcon and SavedPauseIcon are values the window owns; they go with it.)
  if (images_) {
    images_->CloseMultiFrameImage();
  }
  images_.reset();
  imageLibrary_.reset();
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
