// The preview: the title bar above it (the show-previews check box, the
// previewed file's path, Previous and Next) and the area that shows the
// highlighted row's first frame scaled to fit, with its size, depth and kind
// and the scale beneath; an animated file also plays over the still picture,
// with play and pause icons beside its properties. A grey hint in the empty
// area invites a click on the list.
//
// The preview reads its files through an image of its own, so nothing it opens
// or decodes ever meets what a job reads. The widgets are built into the two
// panels given, whose widget trees own them; this part keeps them to itself.
// The part must go before its widgets. UI thread only.
#pragma once

#include "imaging/multi_frame_image.h"

#include <QObject>
#include <QPixmap>
#include <QString>

#include <string>

class QLabel;
class QImage;
class QWidget;

namespace tarnwell::ui {

class TAnimatedPicture;
class TButton;
class TCheckBox;
class TIconList;
class TImage;
class TImageView;
class TPanel;

class TPreviewPart final : public QObject {
  Q_OBJECT

 public:
  // Builds the title bar sPanel5 into `titleParent` and the preview area
  // sPanelPreviewImage into `areaParent`. `small` gives Previous and Next their
  // pictures; `window` is where error boxes are raised from. `small`, `library`
  // and `window` must outlive the part.
  TPreviewPart(QWidget* titleParent, QWidget* areaParent, const TIconList& small,
               const imaging::TImageLibrary& library, QWidget& window);

  // The two panels, for the window to dock.
  [[nodiscard]] TPanel* TitleBar() const { return sPanel5; }
  [[nodiscard]] TPanel* Area() const { return sPanelPreviewImage; }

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
  [[nodiscard]] const std::string& ShownFile() const { return previewFileName_; }

  // Shortens the path above the preview to the room it has.
  void FitNameLabel();
  // Shows or empties the hint in the empty preview area.
  void SetHint(bool shown);
  // Whether each row is to be shown here while it is converted.
  [[nodiscard]] bool ShowPreviewsDuringConversion() const;

  // ---- The animation ----
  // While an animated file is shown: plays it and from then on stops it where it
  // would start over when looping is off.
  void ImagePlayAnim2Click();
  void ImagePauseAnim2Click();
  // Animation > Play and Pause: the icons' actions while the icons are shown.
  void Playanimation1Click();
  void Pauseanimation1Click();
  // Animation > Loop animation: whether animations loop; switching it off stops
  // a playing animation at once.
  void Loopanimation1Click(bool loop);

  // True while the shown file has more than one frame and its animation lies
  // over the still picture.
  [[nodiscard]] bool IsAnimated() const { return isAnimated_; }
  // The play and pause icons' normal pictures, kept to undo the hover pictures.
  [[nodiscard]] const QPixmap& SavedPlayIcon() const { return savedPlayIcon_; }
  [[nodiscard]] const QPixmap& SavedPauseIcon() const { return savedPauseIcon_; }

 signals:
  void NextClicked();
  void PreviousClicked();
  // The show-previews check box was ticked or unticked.
  void ShowPreviewsDuringConversionChanged(bool show);

 private:
  void CreateTitleBar(QWidget* parent, const TIconList& small);
  void CreateArea(QWidget* parent);

  // Shows the first frame of the file just opened from `path`, or says why it
  // cannot.
  void LoadPreview(const std::string& path);
  // Fits the picture to the view (never enlarging), lays the animation over it
  // and shows the scale.
  void PreviewResize();
  // Shows the play and pause icons beside the properties while an animated file
  // is previewed; hides them otherwise.
  void AlignAnimateControls();
  // Stops the animation when looping is off; the animation's loop notification
  // after Play.
  void SetLoopProp();
  void SaveAnimationIcons();
  void ImagePlayAnim2MouseMove();
  void ImagePauseAnim2MouseMove();
  void sPanel10MouseMove();

  QWidget& window_;
  imaging::TMultiFrameImage images_;
  // The file shown, as the file system names it; empty when none.
  std::string previewFileName_;
  bool isAnimated_ = false;
  bool loop_ = true;
  QPixmap savedPlayIcon_;
  QPixmap savedPauseIcon_;

  // Title bar
  TPanel* sPanel5 = nullptr;
  TCheckBox* sCheckBoxShowPreviewDuringConversion = nullptr;
  QLabel* sLabelName = nullptr;
  TPanel* sPanel11 = nullptr;
  TButton* sBitBtnPreviewPrev = nullptr;
  TButton* sBitBtnPreviewNext = nullptr;
  TPanel* sPanel12 = nullptr;
  // Preview area
  TPanel* sPanelPreviewImage = nullptr;
  TImage* Image2 = nullptr;
  TImage* Image3 = nullptr;
  TImage* Image4 = nullptr;
  TImage* Image5 = nullptr;
  TPanel* sPanel9 = nullptr;
  TPanel* sPanelContent = nullptr;
  TImageView* tImage32Preview = nullptr;
  TAnimatedPicture* ImageAnimatedGIF = nullptr;
  TPanel* sPanel10 = nullptr;
  QLabel* sLabelScale = nullptr;
  QLabel* sLabelProperties = nullptr;
  TImage* ImagePlayAnim1 = nullptr;
  TImage* ImagePauseAnim1 = nullptr;
  TImage* ImagePlayAnim2 = nullptr;
  TImage* ImagePauseAnim2 = nullptr;
};

}  // namespace tarnwell::ui
