// The window's status line: the donation picture, the progress gauge, the two
// labels that say what a running job works on, and the link to the maker's web
// site, in a status bar of four panels (52, 233, 394 and the rest pixels wide;
// the third panel's width follows the window).
//
// The widgets are the window's (built into its status bar, which it owns); this
// part keeps them to itself and changes them only through the calls below. The
// part must go before its widgets. UI thread only.
#pragma once

#include "ui/busy_kind.h"

#include <QObject>
#include <QString>

class QLabel;
class QMainWindow;
class QProgressBar;

namespace tarnwell::ui {

class TImage;
class TStatusBar;

class TStatusLine final : public QObject {
  Q_OBJECT

 public:
  // Builds the status bar and its controls and puts it into `window`.
  explicit TStatusLine(QMainWindow& window);

  // The status line's part of the busy states: the processing label ("Reading
  // image:" while files are read, shown), the current-image label (emptied,
  // moved 22 pixels right while files are read, shown) and the gauge's
  // percentage (on for a conversion); leaving puts them back.
  void EnterBusyState(TBusyKind kind);
  void LeaveBusyState(TBusyKind kind);

  // The frame about to be converted: `text` in the current-image label, shortened
  // to the room the panel leaves it, and the gauge at `progress`.
  void ShowPageStatus(const QString& text, int progress);
  // The file about to be read: its path in the current-image label, shortened,
  // and the gauge at `progress` with its percentage shown.
  void ShowFileStatus(const QString& path, int progress);
  // "Writing PDF document..." in the current-image label, whole.
  void ShowWritingStatus();
  // A file's row has joined the list: the gauge back at 0, without its text.
  void ShowRowAdded();

  // The link's caption (the maker's host).
  void SetLinkCaption(const QString& caption);
  // The first two steps of the window's resize rule: the link's left edge at the
  // window's outer width less its width less 26, and panel 2 that width less 392.
  void FollowWindowWidth(int outerWidth);

 signals:
  void DonateClicked();
  void WebpageClicked();

 private:
  // The width status panel 2 leaves for the current-image label: from the
  // label's left edge to the panel's right edge.
  [[nodiscard]] int StatusLabelRoom() const;
  // Gives the current-image label the width of its text; when that is wider
  // than `available`, keeps the first 12 characters, "... " and as long a tail
  // as fits.
  void FitStatusLabel(int available);
  // Shows `text` in the current-image label, shortened to its room.
  void ShowCurrentImage(const QString& text);

  TStatusBar* sStatusBar1 = nullptr;
  TImage* ImageDonate = nullptr;
  QProgressBar* sGaugeProcess = nullptr;
  QLabel* sLabelFXProcessing = nullptr;
  QLabel* sLabelFXCurrentImage = nullptr;
  TImage* sLabelFXWebpage = nullptr;  // a clickable label
};

}  // namespace tarnwell::ui
