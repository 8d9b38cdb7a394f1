#include "ui/preview_part.h"

#include "ui/path_fitting.h"
#include "ui/text_encoding.h"
#include "ui/toolkit/animated_picture.h"
#include "ui/toolkit/image_view.h"
#include "ui/toolkit/look.h"
#include "ui/toolkit/message_box.h"
#include "ui/widgets.h"

#include "pdf/bitmap.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

namespace tarnwell::ui {

namespace {

// The play and pause icons: their size, and their distance from each other and
// from the properties.
constexpr QSize kIconSize(12, 12);
constexpr int kIconGap = 6;
// The empty margin around the picture and its properties.
constexpr int kAreaMargin = 4;
// The least height of the preview area.
constexpr int kAreaMinimumHeight = 120;
// The system's scroll-bar colour, a light grey, behind the picture.
const QColor kViewBackground(200, 200, 200);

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

TPreviewPart::TPreviewPart(QWidget* parent, const imaging::TImageLibrary& library, QWidget& window)
    : window_(window), images_(library) {
  CreateTitleBar(parent);
  CreateArea(parent);

  connect(previousButton_, &QPushButton::clicked, this, &TPreviewPart::PreviousClicked);
  connect(nextButton_, &QPushButton::clicked, this, &TPreviewPart::NextClicked);
  connect(showPreviewsBox_, &QCheckBox::toggled, this, &TPreviewPart::ShowPreviewsDuringConversionChanged);
  connect(view_, &TImageView::Resized, this, &TPreviewPart::PreviewResize);
  connect(playButton_, &QToolButton::clicked, this, &TPreviewPart::OnPlayClicked);
  connect(pauseButton_, &QToolButton::clicked, this, &TPreviewPart::OnPauseClicked);
  titleBar_->installEventFilter(this);
}

TPreviewPart::~TPreviewPart() { titleBar_->removeEventFilter(this); }

void TPreviewPart::CreateTitleBar(QWidget* parent) {
  titleBar_ = MakePanel(parent, "sPanel5");
  auto* row = new QHBoxLayout(titleBar_);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(4);
  showPreviewsBox_ = new QCheckBox(titleBar_);
  showPreviewsBox_->setObjectName(QStringLiteral("sCheckBoxShowPreviewDuringConversion"));
  showPreviewsBox_->setChecked(true);
  showPreviewsBox_->setToolTip(HintHtml(QStringLiteral("Show previews during the conversion")));
  showPreviewsBox_->setAccessibleName(QStringLiteral("Show previews during the conversion"));
  // The path takes what room the bar has, however long it is: it is shortened
  // to that room, never the other way round.
  nameLabel_ = MakeLabel(titleBar_, "sLabelName", kPreviewImage);
  nameLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  previousButton_ = MakeButton(titleBar_, "sBitBtnPreviewPrev", QString(), Picture("previous"),
                               QStringLiteral("Previous image"));
  nextButton_ = MakeButton(titleBar_, "sBitBtnPreviewNext", QString(), Picture("next"), QStringLiteral("Next image"));
  row->addWidget(showPreviewsBox_);
  row->addWidget(nameLabel_, 1);
  row->addWidget(previousButton_);
  row->addWidget(nextButton_);
}

void TPreviewPart::CreateArea(QWidget* parent) {
  area_ = new QFrame(parent);
  area_->setObjectName(QStringLiteral("sPanelPreviewImage"));
  area_->setMinimumHeight(kAreaMinimumHeight);
  auto* column = new QVBoxLayout(area_);
  column->setContentsMargins(kAreaMargin, kAreaMargin, kAreaMargin, kAreaMargin);
  column->setSpacing(0);

  // The hint and the picture share one place; one of them is shown (ShowPicture()).
  content_ = MakePanel(area_, "sPanelContent");
  auto* stack = new QGridLayout(content_);
  stack->setContentsMargins(1, 1, 1, 1);
  hintLabel_ = MakeLabel(content_, "sLabelHint", kHint);
  hintLabel_->setAlignment(Qt::AlignCenter);
  hintLabel_->setWordWrap(true);
  QPalette hintPalette = hintLabel_->palette();
  hintPalette.setColor(QPalette::WindowText, QColor(128, 128, 128));
  hintLabel_->setPalette(hintPalette);
  view_ = new TImageView(content_, kViewBackground);
  view_->setObjectName(QStringLiteral("tImage32Preview"));
  view_->hide();
  stack->addWidget(hintLabel_, 0, 0);
  stack->addWidget(view_, 0, 0);
  // Laid over the picture by PreviewResize(), not by the layout.
  animation_ = new TAnimatedPicture(view_);
  animation_->setObjectName(QStringLiteral("ImageAnimatedGIF"));
  animation_->hide();

  propertiesBar_ = MakePanel(area_, "sPanel10");
  auto* strip = new QHBoxLayout(propertiesBar_);
  strip->setContentsMargins(2, 1, 2, 1);
  strip->setSpacing(kIconGap);
  propertiesLabel_ = MakeLabel(propertiesBar_, "sLabelProperties");
  propertiesLabel_->setFont(ScaledFont(propertiesLabel_->font(), 0.85));
  playButton_ = MakePictureButton(propertiesBar_, "ImagePlayAnim2", HoverPicture("play", "play_hot"), kIconSize,
                                  QStringLiteral("Play animation"));
  playButton_->hide();
  pauseButton_ = MakePictureButton(propertiesBar_, "ImagePauseAnim2", HoverPicture("pause", "pause_hot"), kIconSize,
                                   QStringLiteral("Pause animation"));
  pauseButton_->hide();
  scaleLabel_ = MakeLabel(propertiesBar_, "sLabelScale");
  scaleLabel_->setFont(ScaledFont(scaleLabel_->font(), 0.8));
  strip->addWidget(propertiesLabel_);
  strip->addWidget(playButton_);
  strip->addWidget(pauseButton_);
  strip->addStretch(1);
  strip->addWidget(scaleLabel_);
  // One line of the larger text high, whether the icons are shown or not.
  propertiesBar_->setMinimumHeight(propertiesBar_->sizeHint().height() + playButton_->sizeHint().height() / 2);

  column->addWidget(content_, 1);
  column->addWidget(propertiesBar_);
}

bool TPreviewPart::eventFilter(QObject* watched, QEvent* event) {
  if (watched == titleBar_ && event->type() == QEvent::Resize) {
    FitNameLabel();
  }
  return QObject::eventFilter(watched, event);
}

void TPreviewPart::Show(const std::string& path) {
  if (path == shownFile_) {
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
    propertiesLabel_->clear();
    AlignAnimateControls();
    scaleLabel_->clear();
    window_.raise();
    window_.activateWindow();
    ShowMessage(&window_, TMessageKind::Error, TButtons::Ok, *failure, TPlacement::CenterOnScreen);
    return;
  }

  const bool animated = frame.FrameCount > 1;
  isAnimated_ = animated && animation_->LoadFromFile(PathText(path));
  if (isAnimated_) {
    animation_->show();
  } else {
    animation_->Clear();
    animation_->hide();
  }
  shownFile_ = path;
  const QSize size = picture.size();
  view_->SetImage(std::move(picture));
  FitNameLabel();
  propertiesLabel_->setText(QStringLiteral(" %1 x %2  |  %3 BPP  |  %4")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(frame.BitsPerPixel)
                                .arg(animated ? QStringLiteral("Animated image  |") : QStringLiteral("Single image")));
  AlignAnimateControls();
  PreviewResize();
  ShowPicture(true);
}

void TPreviewPart::ShowPicture(bool shown) {
  view_->setVisible(shown);
  hintLabel_->setVisible(!shown);
}

void TPreviewPart::PreviewResize() {
  const QImage& picture = view_->Image();
  if (picture.width() == 0 || picture.height() == 0) {
    nameLabel_->setText(kPreviewImage);
    propertiesLabel_->clear();
    AlignAnimateControls();
    scaleLabel_->clear();
    ShowPicture(false);
    return;
  }
  // Both ratios and the scale in single precision: the scale label and the
  // overlay's rounding follow from exactly that value.
  const float byHeight = static_cast<float>(view_->height()) / static_cast<float>(picture.height());
  const float byWidth = static_cast<float>(view_->width()) / static_cast<float>(picture.width());
  const float scale = std::min({byHeight, byWidth, 1.0F});
  view_->SetScale(scale);
  if (isAnimated_) {
    animation_->setGeometry(view_->PictureRect());
  }
  scaleLabel_->setText(QStringLiteral("Scale: ") + ScalePercent(scale) + QStringLiteral(" %  "));
}

void TPreviewPart::AlignAnimateControls() {
  const bool animated = images_.CurrentImage() != nullptr && images_.FrameCount() > 1;
  // The strip's layout keeps them beside the properties, one gap apart.
  playButton_->setVisible(animated && !shownFile_.empty());
  pauseButton_->setVisible(animated && !shownFile_.empty());
}

void TPreviewPart::ClearPreview() {
  ShowPicture(false);
  view_->SetImage(QImage());
  animation_->Clear();
  animation_->hide();
  isAnimated_ = false;
  shownFile_.clear();
  FitNameLabel();
  propertiesLabel_->clear();
  AlignAnimateControls();
  scaleLabel_->clear();
}

void TPreviewPart::ForgetShownPath() { shownFile_.clear(); }

QString TPreviewPart::ShownPath() const { return PathText(shownFile_); }

void TPreviewPart::FitNameLabel() {
  const QString text = shownFile_.empty() ? kPreviewImage : ShownPath();
  nameLabel_->setText(FitPathToWidth(text, nameLabel_->fontMetrics(), nameLabel_->contentsRect().width()));
}

void TPreviewPart::SetHint(bool shown) { hintLabel_->setText(shown ? kHint : QString()); }

bool TPreviewPart::ShowPreviewsDuringConversion() const { return showPreviewsBox_->isChecked(); }

void TPreviewPart::OnPlayClicked() {
  animation_->SetAnimate(true);
  animation_->SetOnLoop([this] { StopAtLoopUnlessLooping(); });
}

void TPreviewPart::OnPauseClicked() { animation_->SetAnimate(false); }

void TPreviewPart::StopAtLoopUnlessLooping() {
  if (!loop_ && animation_->HasPicture()) {
    animation_->SetAnimate(false);
  }
}

void TPreviewPart::SetLooping(bool loop) {
  loop_ = loop;
  StopAtLoopUnlessLooping();
}

void TPreviewPart::PlayFromMenu() {
  if (!playButton_->isHidden()) {
    playButton_->click();
  }
}

void TPreviewPart::PauseFromMenu() {
  if (!pauseButton_->isHidden()) {
    pauseButton_->click();
  }
}

std::vector<QWidget*> TPreviewPart::BusyControls() const { return {previousButton_, nextButton_}; }

std::vector<QWidget*> TPreviewPart::TabOrder() const {
  return {previousButton_, nextButton_, showPreviewsBox_, playButton_, pauseButton_};
}

}  // namespace tarnwell::ui
