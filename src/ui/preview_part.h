// The preview: the title bar above it (the show-previews check box, the
// previewed file's path, Previous and Next) and the area that shows the
// highlighted row's first frame scaled to fit, with its size, depth and kind
// and the scale beneath; an animated file also plays over the still picture,
// with play and pause icons beside its properties. A grey hint in the empty
// area invites a click on the list.
//
// The preview reads its files through an image of its own, so nothing it opens
// or decodes ever meets what a job reads. The widgets are built into the parent
// given, whose widget tree owns them; this part keeps them to itself. The part
// must go before its widgets. UI thread only.
#pragma once

#include "imaging/multi_frame_image.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace tarnwell::ui {

class TAnimatedPicture;
class TImageView;

class TPreviewPart final : public QObject {
  Q_OBJECT

 public:
  // Builds the title bar and the preview area into `parent`. `window` is where
  // error boxes are raised from. `library` and `window` must outlive the part.
  TPreviewPart(QWidget* parent, const imaging::TImageLibrary& library, QWidget& window);
  ~TPreviewPart() override;

  // The title bar and the preview area, for the window to lay out.
  [[nodiscard]] QFrame* TitleBar() const { return titleBar_; }
  [[nodiscard]] QFrame* Area() const { return area_; }

  // Shows the file at `path` (the file system's bytes), unless it is the one
  // shown: its first frame, properties and scale, its animation for an animated
  // file. A file that cannot be shown is named in an error box centred on the
  // screen, and the picture shown before stays.
  void Show(const std::string& path);
  // The preview as it is with nothing to show: no picture, "Preview Image", no
  // properties, no scale, no animation icons.
  void ClearPreview();
  // Keeps the picture but forgets which file it is, so that the next Show()
  // loads its file afresh (the list's rows changed places).
  void ForgetShownPath();
  // The path of the file shown, as the list shows it; empty when none.
  [[nodiscard]] QString ShownPath() const;
  // The file shown, as the file system's bytes; empty when none.
  [[nodiscard]] const std::string& ShownFile() const { return shownFile_; }

  // Shortens the path above the preview to the room its label has.
  void FitNameLabel();
  // Shows or empties the hint in the empty preview area.
  void SetHint(bool shown);
  // Whether each row is to be shown here while it is converted.
  [[nodiscard]] bool ShowPreviewsDuringConversion() const;
  // The check box that says so; it stays usable during a job, and is remembered.
  [[nodiscard]] QCheckBox& ShowPreviewsBox() const { return *showPreviewsBox_; }

  // ---- The animation ----
  // Animation > Play and Pause: press the icons while they are shown.
  void PlayFromMenu();
  void PauseFromMenu();
  // Animation > Loop animation: whether animations loop; switching it off stops
  // a playing animation at once.
  void SetLooping(bool loop);

  // True while the shown file has more than one frame and its animation lies
  // over the still picture.
  [[nodiscard]] bool IsAnimated() const { return isAnimated_; }

  // The controls a running job disables: Previous and Next.
  [[nodiscard]] std::vector<QWidget*> BusyControls() const;
  // The controls in the order Tab visits them.
  [[nodiscard]] std::vector<QWidget*> TabOrder() const;

 signals:
  void NextClicked();
  void PreviousClicked();
  // The show-previews check box was ticked or unticked.
  void ShowPreviewsDuringConversionChanged(bool show);

 protected:
  // Follows the picture area's size: the picture is fitted anew.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateTitleBar(QWidget* parent);
  void CreateArea(QWidget* parent);

  // Shows the first frame of the file just opened from `path`, or says why it
  // cannot.
  void LoadPreview(const std::string& path);
  // Shows the picture, or the hint in its place.
  void ShowPicture(bool shown);
  // Fits the picture to the view (never enlarging), lays the animation over it
  // and shows the scale.
  void PreviewResize();
  // Shows the play and pause icons beside the properties while an animated file
  // is previewed; hides them otherwise.
  void AlignAnimateControls();
  // While an animated file is shown: plays it and from then on stops it where it
  // would start over when looping is off.
  void OnPlayClicked();
  void OnPauseClicked();
  // Stops the animation when looping is off; the animation's loop notification
  // after Play.
  void StopAtLoopUnlessLooping();

  QWidget& window_;
  imaging::TMultiFrameImage images_;
  // The file shown, as the file system names it; empty when none.
  std::string shownFile_;
  bool isAnimated_ = false;
  bool loop_ = true;

  // Title bar
  QFrame* titleBar_ = nullptr;
  QCheckBox* showPreviewsBox_ = nullptr;
  QLabel* nameLabel_ = nullptr;
  QPushButton* previousButton_ = nullptr;
  QPushButton* nextButton_ = nullptr;
  // Preview area
  QFrame* area_ = nullptr;
  QFrame* content_ = nullptr;
  QLabel* hintLabel_ = nullptr;
  TImageView* view_ = nullptr;
  TAnimatedPicture* animation_ = nullptr;
  QFrame* propertiesBar_ = nullptr;
  QLabel* scaleLabel_ = nullptr;
  QLabel* propertiesLabel_ = nullptr;
  QToolButton* playButton_ = nullptr;
  QToolButton* pauseButton_ = nullptr;
};

}  // namespace tarnwell::ui
