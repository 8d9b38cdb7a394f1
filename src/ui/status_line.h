// The window's status line: the donation picture, the progress gauge, the two
// labels that say what a running job works on, and the link to the maker's web
// site at the right end.
//
// The widgets are the window's (built into its status bar, which it owns); this
// part keeps them to itself and changes them only through the calls below. The
// part must go before its widgets. UI thread only.
#pragma once

#include "ui/busy_kind.h"

#include <QObject>
#include <QString>

#include <vector>

class QLabel;
class QMainWindow;
class QProgressBar;
class QStatusBar;
class QToolButton;
class QWidget;

namespace tarnwell::ui {

class TStatusLine final : public QObject {
  Q_OBJECT

 public:
  // Builds the status bar and its controls and puts it into `window`.
  explicit TStatusLine(QMainWindow& window);

  // The status line's part of the busy states: the processing label ("Reading
  // image:" while files are read, shown), the current-image label (emptied and
  // shown) and the gauge's percentage (on for a conversion); leaving puts them
  // back.
  void EnterBusyState(TBusyKind kind);
  void LeaveBusyState(TBusyKind kind);

  // The frame about to be converted: `text` in the current-image label, shortened
  // to the room the label has, and the gauge at `progress`.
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

  // The controls in the order Tab visits them.
  [[nodiscard]] std::vector<QWidget*> TabOrder() const;

 signals:
  void DonateClicked();
  void WebpageClicked();
  // A job's status has just been shown: a frame, a file, or the writing of the
  // document.
  void StatusShown();

 private:
  // Shows `text` in the current-image label, shortened to its room.
  void ShowCurrentImage(const QString& text);

  QStatusBar* statusBar_ = nullptr;
  QToolButton* donateButton_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QLabel* processingLabel_ = nullptr;
  QLabel* currentImageLabel_ = nullptr;
  QToolButton* webLink_ = nullptr;
};

}  // namespace tarnwell::ui
