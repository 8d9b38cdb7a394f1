#include "ui/preview_part.h"

#include "ui/control_factory.h"
#include "ui/text_encoding.h"
#include "ui/toolkit/animated_picture.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/dock_layout.h"
#include "ui/toolkit/fit_label.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/icon_list.h"
#include "ui/toolkit/image_view.h"
#include "ui/toolkit/look.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/panel.h"
#include "ui/toolkit/picture.h"

#include "pdf/bitmap.h"

#include <QLabel>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

namespace tarnwell::ui {

namespace {

// The play and pause icons: 6 pixels apart, and from the properties label.
constexpr int kIconGap = 6;

const QString kPreviewImage = QStringLiteral("Preview Image");
const QString kHint = QStringLiteral("Click on the list to preview an image");

// What the preview takes from the open file's first frame.
struct TPreviewFrame {
  std::unique_ptr<pdf::TBitmap> Bitmap;
  unsigned BitsPerPixel = 0;
  int FrameCount = 0;
};

// Locks the frame the preview shows, makes its bitmap and unlocks it again,
// on every path. Throws with the message the preview shows: the file's path
// when no image is open (the file could not be opened), else the image
// source's own message.
TPreviewFrame ReadPreviewFrame(imaging::TMultiFrameImage& images, const std::string& path) {
  if (images.CurrentImage() == nullptr) {
    throw std::runtime_error(path);
  }
  const imaging::TFrameLock frame(images, images.CurrentPageIndex);
  TPreviewFrame result;
  result.FrameCount = images.FrameCount();
  result.BitsPerPixel = images.FrameBitsPerPixel();
  result.Bitmap = images.CreateFrameBitmap();
  return result;
}

// The bitmap as an image sharing its pixels (no second copy of a large
// frame); the image owns the bitmap from then on. A display-format pixel is
// blue, green, red and an unused byte, which is QImage's RGB32 on a
// little-endian machine once that byte is made opaque.
QImage ImageOfBitmap(std::unique_ptr<pdf::TBitmap> bitmap) {
  static_assert(std::endian::native == std::endian::little, "display pixels are read as RGB32 words");
  const int width = bitmap->Width();
  const int height = bitmap->Height();
  if (width == 0 || height == 0) {
    return {};
  }
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bitmap->ScanLine(y);
    for (int x = 0; x < width; ++x) {
      row[4 * static_cast<std::size_t>(x) + 3] = 0xff;
    }
  }
  pdf::TBitmap* const owned = bitmap.get();
  QImage image(
      owned->ScanLine(0), width, height, static_cast<qsizetype>(owned->BytesPerRow()), QImage::Format_RGB32,
      [](void* info) { delete static_cast<pdf::TBitmap*>(info); }, owned);
  if (image.isNull()) {
    throw std::bad_alloc();  // the bitmap is still ours and goes with `bitmap`
  }
  static_cast<void>(bitmap.release());  // now the image's
  return image;
}

// The scale in whole per cent: no decimals, halves away from zero. A picture
// shrunk below half a per cent reads 0.
QString ScalePercent(float scale) {
  return QString::number(static_cast<long>(std::lround(static_cast<double>(scale) * 100.0)));
}

}  // namespace

TPreviewPart::TPreviewPart(QWidget* titleParent, QWidget* areaParent, const TIconList& small,
                           const imaging::TImageLibrary& library, QWidget& window)
    : window_(window), images_(library) {
  CreateTitleBar(titleParent, small);
  CreateArea(areaParent);

  connect(sBitBtnPreviewPrev, &QPushButton::clicked, this, &TPreviewPart::PreviousClicked);
  connect(sBitBtnPreviewNext, &QPushButton::clicked, this, &TPreviewPart::NextClicked);
  connect(sCheckBoxShowPreviewDuringConversion, &QCheckBox::toggled, this,
          &TPreviewPart::ShowPreviewsDuringConversionChanged);
  connect(tImage32Preview, &TImageView::Resized, this, &TPreviewPart::PreviewResize);
  connect(sPanel10, &TPanel::MouseMoved, this, &TPreviewPart::sPanel10MouseMove);
  connect(ImagePlayAnim2, &TImage::Clicked, this, &TPreviewPart::ImagePlayAnim2Click);
  connect(ImagePlayAnim2, &TImage::MouseMoved, this, &TPreviewPart::ImagePlayAnim2MouseMove);
  connect(ImagePauseAnim2, &TImage::Clicked, this, &TPreviewPart::ImagePauseAnim2Click);
  connect(ImagePauseAnim2, &TImage::MouseMoved, this, &TPreviewPart::ImagePauseAnim2MouseMove);

  SaveAnimationIcons();
}

void TPreviewPart::CreateTitleBar(QWidget* parent, const TIconList& small) {
  sPanel5 = new TPanel(parent, QStringLiteral("sPanel5"), QRect(1, 1, 344, 30), TBorder::Raised);
  auto* titleDock = new TDockLayout(sPanel5, sPanel5->BorderWidth());
  sCheckBoxShowPreviewDuringConversion = new TCheckBox(
      sPanel5, QStringLiteral("sCheckBoxShowPreviewDuringConversion"), QRect(4, 7, 20, 18), QString());
  sCheckBoxShowPreviewDuringConversion->setChecked(true);
  sCheckBoxShowPreviewDuringConversion->setToolTip(HintHtml(QStringLiteral("Show previews during the conversion")));
  sCheckBoxShowPreviewDuringConversion->setAccessibleName(QStringLiteral("Show previews during the conversion"));
  sLabelName = MakeLabel(sPanel5, "sLabelName", MakeFont(TFace::MsSansSerif, 11));
  sLabelName->setText(kPreviewImage);
  sLabelName->adjustSize();
  sLabelName->move(26, 10);

  sPanel11 = new TPanel(sPanel5, QStringLiteral("sPanel11"), QRect(267, 1, 76, 28), TBorder::None);
  auto* navDock = new TDockLayout(sPanel11, 0);
  sPanel12 = new TPanel(sPanel11, QStringLiteral("sPanel12"), QRect(66, 0, 10, 28), TBorder::None);
  navDock->AddDocked(sPanel12, TDock::Right);
  sBitBtnPreviewPrev = new TButton(sPanel11, QStringLiteral("sBitBtnPreviewPrev"), QRect(9, 2, 30, 25), QString());
  sBitBtnPreviewPrev->setIcon(small.Icon(4));
  sBitBtnPreviewPrev->setToolTip(HintHtml(QStringLiteral("Previous image")));
  sBitBtnPreviewPrev->setAccessibleName(QStringLiteral("Previous image"));
  sBitBtnPreviewNext = new TButton(sPanel11, QStringLiteral("sBitBtnPreviewNext"), QRect(42, 2, 30, 25), QString());
  sBitBtnPreviewNext->setIcon(small.Icon(5));
  sBitBtnPreviewNext->setToolTip(HintHtml(QStringLiteral("Next image")));
  sBitBtnPreviewNext->setAccessibleName(QStringLiteral("Next image"));
  // The spacer is docked at the right and overlaps the Next button's edge;
  // the buttons are drawn above it.
  sBitBtnPreviewPrev->raise();
  sBitBtnPreviewNext->raise();
  titleDock->AddDocked(sPanel11, TDock::Right);
}

void TPreviewPart::CreateArea(QWidget* parent) {
  sPanelPreviewImage = new TPanel(parent, QStringLiteral("sPanelPreviewImage"), QRect(1, 1, 342, 249), TBorder::None);
  sPanelPreviewImage->setMinimumHeight(120);

  // A 4-pixel margin of empty pictures around the preview.
  auto* marginDock = new TDockLayout(sPanelPreviewImage, 0);
  Image2 = MakePicture(sPanelPreviewImage, "Image2", {0, 0, 342, 4}, {});
  Image3 = MakePicture(sPanelPreviewImage, "Image3", {0, 4, 4, 241}, {});
  Image4 = MakePicture(sPanelPreviewImage, "Image4", {0, 245, 342, 4}, {});
  Image5 = MakePicture(sPanelPreviewImage, "Image5", {338, 4, 4, 241}, {});
  sPanel9 = new TPanel(sPanelPreviewImage, QStringLiteral("sPanel9"), QRect(4, 4, 334, 241), TBorder::None);
  marginDock->AddDocked(Image2, TDock::Top);
  marginDock->AddDocked(Image4, TDock::Bottom);
  marginDock->AddDocked(Image3, TDock::Left);
  marginDock->AddDocked(Image5, TDock::Right);
  marginDock->AddDocked(sPanel9, TDock::Client);

  auto* previewDock = new TDockLayout(sPanel9, 0);
  sPanelContent = new TPanel(sPanel9, QStringLiteral("sPanelContent"), QRect(0, 0, 334, 218), TBorder::Raised);
  sPanelContent->SetCaptionColor(QColor(128, 128, 128));
  sPanelContent->SetCaption(kHint);
  auto* contentDock = new TDockLayout(sPanelContent, sPanelContent->BorderWidth());
  tImage32Preview = new TImageView(sPanelContent, QStringLiteral("tImage32Preview"), QRect(1, 1, 332, 216));
  tImage32Preview->hide();
  contentDock->AddDocked(tImage32Preview, TDock::Client);
  ImageAnimatedGIF = new TAnimatedPicture(tImage32Preview, QStringLiteral("ImageAnimatedGIF"), QRect(0, 0, 200, 216));
  ImageAnimatedGIF->hide();

  sPanel10 = new TPanel(sPanel9, QStringLiteral("sPanel10"), QRect(0, 218, 334, 23), TBorder::Raised);
  sPanel10->setMouseTracking(true);
  auto* infoDock = new TDockLayout(sPanel10, sPanel10->BorderWidth());
  sLabelScale = MakeLabel(sPanel10, "sLabelScale", MakeFont(TFace::MsSansSerif, 8));
  sLabelScale->setGeometry(300, 1, 33, 21);
  sLabelScale->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  sLabelProperties = MakeLabel(sPanel10, "sLabelProperties", MakeFont(TFace::MsSansSerif, 9));
  sLabelProperties->setGeometry(1, 1, 26, 21);
  sLabelProperties->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  infoDock->AddDocked(sLabelScale, TDock::Right);
  infoDock->AddDocked(sLabelProperties, TDock::Left);

  // The hover pictures are kept in two never-shown pictures; the other two are
  // the clickable icons, hidden until an animation can be played.
  ImagePlayAnim1 = MakePicture(sPanel10, "ImagePlayAnim1", {50, 6, 12, 12}, Picture("play_hot"));
  ImagePauseAnim1 = MakePicture(sPanel10, "ImagePauseAnim1", {66, 6, 12, 12}, Picture("pause_hot"));
  ImagePlayAnim1->hide();
  ImagePauseAnim1->hide();
  ImagePlayAnim2 = MakePictureButton(sPanel10, "ImagePlayAnim2", {84, 6, 12, 12}, Picture("play"),
                                     QStringLiteral("Play animation"));
  ImagePlayAnim2->hide();
  ImagePauseAnim2 = MakePictureButton(sPanel10, "ImagePauseAnim2", {100, 6, 12, 12}, Picture("pause"),
                                      QStringLiteral("Pause animation"));
  ImagePauseAnim2->hide();

  previewDock->AddDocked(sPanel10, TDock::Bottom);
  previewDock->AddDocked(sPanelContent, TDock::Client);
}

void TPreviewPart::SaveAnimationIcons() {
  savedPlayIcon_ = ImagePlayAnim2->pixmap();
  savedPauseIcon_ = ImagePauseAnim2->pixmap();
}

void TPreviewPart::Show(const std::string& path) {
  if (path == previewFileName_) {
    return;
  }
  try {
    images_.OpenMultiFrameImage(path);
  } catch (const std::bad_alloc&) {
    // No image is open then; the preview reports the file as one it cannot open.
  }
  LoadPreview(path);
}

void TPreviewPart::LoadPreview(const std::string& path) {
  // Everything that can fail comes first, so that a file that cannot be shown
  // leaves the previous picture, its animation and the shown path together.
  TPreviewFrame frame;
  QImage picture;
  std::optional<QString> failure;
  try {
    frame = ReadPreviewFrame(images_, path);
    picture = ImageOfBitmap(std::move(frame.Bitmap));
  } catch (const std::bad_alloc&) {
    failure = QStringLiteral("Not enough memory to preview ") + PathText(path);
  } catch (const std::exception& e) {
    failure = QString::fromLocal8Bit(e.what());
  }
  if (failure) {
    SetAutoSizeCaption(*sLabelProperties, QString());
    AlignAnimateControls();
    SetAutoSizeCaption(*sLabelScale, QString());
    window_.raise();
    window_.activateWindow();
    ShowMessage(&window_, TMessageKind::Error, TButtons::Ok, *failure, TPlacement::CenterOnScreen);
    return;
  }

  const bool animated = frame.FrameCount > 1;
  isAnimated_ = animated && ImageAnimatedGIF->LoadFromFile(PathText(path));
  if (isAnimated_) {
    ImageAnimatedGIF->show();
  } else {
    ImageAnimatedGIF->Clear();
    ImageAnimatedGIF->hide();
  }
  previewFileName_ = path;
  const QSize size = picture.size();
  tImage32Preview->SetImage(std::move(picture));
  FitNameLabel();
  SetAutoSizeCaption(*sLabelProperties, QStringLiteral(" %1 x %2  |  %3 BPP  |  %4")
                                            .arg(size.width())
                                            .arg(size.height())
                                            .arg(frame.BitsPerPixel)
                                            .arg(animated ? QStringLiteral("Animated image  |")
                                                          : QStringLiteral("Single image")));
  AlignAnimateControls();
  PreviewResize();
  tImage32Preview->show();
}

void TPreviewPart::PreviewResize() {
  const QImage& picture = tImage32Preview->Image();
  if (picture.width() == 0 || picture.height() == 0) {
    sLabelName->setText(kPreviewImage);
    sLabelName->adjustSize();
    SetAutoSizeCaption(*sLabelProperties, QString());
    AlignAnimateControls();
    SetAutoSizeCaption(*sLabelScale, QString());
    tImage32Preview->hide();
    return;
  }
  // Both ratios and the scale in single precision: the scale label and the
  // overlay's rounding follow from exactly that value.
  const float byHeight = static_cast<float>(tImage32Preview->height()) / static_cast<float>(picture.height());
  const float byWidth = static_cast<float>(tImage32Preview->width()) / static_cast<float>(picture.width());
  const float scale = std::min({byHeight, byWidth, 1.0F});
  tImage32Preview->SetScale(scale);
  if (isAnimated_) {
    ImageAnimatedGIF->setGeometry(tImage32Preview->PictureRect());
  }
  SetAutoSizeCaption(*sLabelScale, QStringLiteral("Scale: ") + ScalePercent(scale) + QStringLiteral(" %  "));
}

void TPreviewPart::AlignAnimateControls() {
  const bool animated = images_.CurrentImage() != nullptr && images_.FrameCount() > 1;
  if (!animated || previewFileName_.empty()) {
    ImagePlayAnim2->hide();
    ImagePauseAnim2->hide();
    return;
  }
  const int playLeft = sLabelProperties->x() + sLabelProperties->width() + kIconGap;
  ImagePlayAnim2->move(playLeft, ImagePlayAnim2->y());
  ImagePauseAnim2->move(playLeft + ImagePlayAnim2->width() + kIconGap, ImagePauseAnim2->y());
  ImagePlayAnim2->show();
  ImagePauseAnim2->show();
}

void TPreviewPart::ClearPreview() {
  tImage32Preview->hide();
  tImage32Preview->SetImage(QImage());
  ImageAnimatedGIF->Clear();
  ImageAnimatedGIF->hide();
  isAnimated_ = false;
  previewFileName_.clear();
  FitNameLabel();
  SetAutoSizeCaption(*sLabelProperties, QString());
  AlignAnimateControls();
  SetAutoSizeCaption(*sLabelScale, QString());
}

void TPreviewPart::ForgetShownPath() { previewFileName_.clear(); }

QString TPreviewPart::ShownPath() const { return PathText(previewFileName_); }

void TPreviewPart::FitNameLabel() {
  const int available = sPanel5->width() - (sPanel11->width() + 30);
  sLabelName->hide();
  sLabelName->setText(previewFileName_.empty() ? kPreviewImage : ShownPath());
  FitLabelToWidth(*sLabelName, available);
  sLabelName->show();
}

void TPreviewPart::SetHint(bool shown) { sPanelContent->SetCaption(shown ? kHint : QString()); }

bool TPreviewPart::ShowPreviewsDuringConversion() const { return sCheckBoxShowPreviewDuringConversion->isChecked(); }

void TPreviewPart::ImagePlayAnim2Click() {
  ImageAnimatedGIF->SetAnimate(true);
  ImageAnimatedGIF->SetOnLoop([this] { SetLoopProp(); });
}

void TPreviewPart::ImagePauseAnim2Click() { ImageAnimatedGIF->SetAnimate(false); }

void TPreviewPart::SetLoopProp() {
  if (!loop_ && ImageAnimatedGIF->HasPicture()) {
    ImageAnimatedGIF->SetAnimate(false);
  }
}

void TPreviewPart::Loopanimation1Click(bool loop) {
  loop_ = loop;
  SetLoopProp();
}

void TPreviewPart::Playanimation1Click() {
  if (!ImagePlayAnim2->isHidden()) {
    ImagePlayAnim2Click();
  }
}

void TPreviewPart::Pauseanimation1Click() {
  if (!ImagePauseAnim2->isHidden()) {
    ImagePauseAnim2Click();
  }
}

void TPreviewPart::ImagePlayAnim2MouseMove() { ImagePlayAnim2->setPixmap(ImagePlayAnim1->pixmap()); }

void TPreviewPart::ImagePauseAnim2MouseMove() { ImagePauseAnim2->setPixmap(ImagePauseAnim1->pixmap()); }

void TPreviewPart::sPanel10MouseMove() {
  ImagePlayAnim2->setPixmap(savedPlayIcon_);
  ImagePauseAnim2->setPixmap(savedPauseIcon_);
}

}  // namespace tarnwell::ui
