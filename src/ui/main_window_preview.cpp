// TMainForm: the preview of the highlighted row — its first frame scaled to
// fit with its size, depth and kind, the animation laid over it and the
// commands that play, pause and loop it — and the Next and Previous buttons.
#include "ui/main_window.h"

#include "ui/image_list_model.h"
#include "ui/toolkit/animated_picture.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/dock_layout.h"
#include "ui/toolkit/image_view.h"
#include "ui/toolkit/list_view.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/panel.h"
#include "ui/toolkit/picture.h"

#include "imaging/multi_frame_image.h"
#include "pdf/bitmap.h"

#include <QAction>
#include <QFile>
#include <QLabel>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>

namespace tarnwell::ui {

namespace {

// The play and pause icons: 6 pixels apart, and from the properties label.
constexpr int kIconGap = 6;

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
TPreviewFrame ReadPreviewFrame(imaging::TMultiFrameImage& images, const QString& path) {
  const std::lock_guard hold(images.FrameAccessLock);
  if (images.CurrentImage() == nullptr) {
    throw std::runtime_error(QFile::encodeName(path).toStdString());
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

void TMainForm::SetAutoSizeCaption(QLabel* label, const QString& text) {
  if (label->text() == text) {
    return;
  }
  label->setText(text);
  label->resize(text.isEmpty() ? 0 : label->sizeHint().width(), label->height());
  if (auto* dock = dynamic_cast<TDockLayout*>(label->parentWidget()->layout())) {
    dock->Rearrange();
  }
}

void TMainForm::SaveAnimationIcons() {
  SavedPlayIcon = ImagePlayAnim2->pixmap();
  SavedPauseIcon = ImagePauseAnim2->pixmap();
}

void TMainForm::SelectImageFromList() {
  const int row = sListViewImages->HighlightedRow();
  if (row < 0) {
    return;  // a highlight went away; the preview stays as it is
  }
  const QString caption = ImageListModel->PathText(row);
  if (caption == PreviewFileName) {
    return;
  }
  try {
    Images().OpenMultiFrameImage(ImageListModel->Row(row).File.Path);
  } catch (const std::bad_alloc&) {
    // No image is open then; the preview reports the file as one it cannot open.
  }
  LoadPreview(caption);
}

void TMainForm::LoadPreview(const QString& path) {
  // Everything that can fail comes first, so that a file that cannot be shown
  // leaves the previous picture, its animation and PreviewFileName together.
  TPreviewFrame frame;
  QImage picture;
  std::optional<QString> failure;
  try {
    frame = ReadPreviewFrame(Images(), path);
    picture = ImageOfBitmap(std::move(frame.Bitmap));
  } catch (const std::bad_alloc&) {
    failure = QStringLiteral("Not enough memory to preview ") + path;
  } catch (const std::exception& e) {
    failure = QString::fromLocal8Bit(e.what());
  }
  if (failure) {
    SetAutoSizeCaption(sLabelProperties, QString());
    AlignAnimateControls();
    SetAutoSizeCaption(sLabelScale, QString());
    raise();
    activateWindow();
    ShowMessage(this, TMessageKind::Error, TButtons::Ok, *failure, TPlacement::CenterOnScreen);
    return;
  }

  const bool animated = frame.FrameCount > 1;
  IsAnimated = animated && ImageAnimatedGIF->LoadFromFile(path);
  if (IsAnimated) {
    ImageAnimatedGIF->show();
  } else {
    ImageAnimatedGIF->Clear();
    ImageAnimatedGIF->hide();
  }
  PreviewFileName = path;
  const QSize size = picture.size();
  tImage32Preview->SetImage(std::move(picture));
  FitNameLabel();
  SetAutoSizeCaption(sLabelProperties, QStringLiteral(" %1 x %2  |  %3 BPP  |  %4")
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(frame.BitsPerPixel)
                                           .arg(animated ? QStringLiteral("Animated image  |")
                                                         : QStringLiteral("Single image")));
  AlignAnimateControls();
  PreviewResize();
  tImage32Preview->show();
}

void TMainForm::PreviewResize() {
  const QImage& picture = tImage32Preview->Image();
  if (picture.width() == 0 || picture.height() == 0) {
    sLabelName->setText(QStringLiteral("Preview Image"));
    sLabelName->adjustSize();
    SetAutoSizeCaption(sLabelProperties, QString());
    AlignAnimateControls();
    SetAutoSizeCaption(sLabelScale, QString());
    tImage32Preview->hide();
    return;
  }
  // Both ratios and the scale in single precision: the scale label and the
  // overlay's rounding follow from exactly that value.
  const float byHeight = static_cast<float>(tImage32Preview->height()) / static_cast<float>(picture.height());
  const float byWidth = static_cast<float>(tImage32Preview->width()) / static_cast<float>(picture.width());
  const float scale = std::min({byHeight, byWidth, 1.0F});
  tImage32Preview->SetScale(scale);
  if (IsAnimated) {
    ImageAnimatedGIF->setGeometry(tImage32Preview->PictureRect());
  }
  SetAutoSizeCaption(sLabelScale, QStringLiteral("Scale: ") + ScalePercent(scale) + QStringLiteral(" %  "));
}

void TMainForm::AlignAnimateControls() {
  bool animated = false;
  {
    imaging::TMultiFrameImage& images = Images();
    const std::lock_guard hold(images.FrameAccessLock);
    animated = images.CurrentImage() != nullptr && images.FrameCount() > 1;
  }
  if (!animated || PreviewFileName.isEmpty()) {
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

void TMainForm::ClearPreview() {
  tImage32Preview->hide();
  tImage32Preview->SetImage(QImage());
  ImageAnimatedGIF->Clear();
  ImageAnimatedGIF->hide();
  IsAnimated = false;
  PreviewFileName.clear();
  FitNameLabel();
  SetAutoSizeCaption(sLabelProperties, QString());
  AlignAnimateControls();
  SetAutoSizeCaption(sLabelScale, QString());
}

void TMainForm::sBitBtnPreviewNextClick() {
  const int rows = ImageListModel->Count();
  if (rows == 0) {
    return;
  }
  const int target = sListViewImages->HighlightedRow() + 1;  // the first row when none is highlighted
  if (target < rows) {
    sListViewImages->HighlightRow(target);
  }
}

void TMainForm::sBitBtnPreviewPrevClick() {
  const int rows = ImageListModel->Count();
  if (rows == 0) {
    return;
  }
  const int highlighted = sListViewImages->HighlightedRow();
  const int target = highlighted < 0 ? rows - 1 : highlighted - 1;
  if (target >= 0) {
    sListViewImages->HighlightRow(target);
  }
}

void TMainForm::ImagePlayAnim2Click() {
  ImageAnimatedGIF->SetAnimate(true);
  ImageAnimatedGIF->SetOnLoop([this] { SetLoopProp(); });
}

void TMainForm::ImagePauseAnim2Click() { ImageAnimatedGIF->SetAnimate(false); }

void TMainForm::SetLoopProp() {
  if (!Loopanimation1->isChecked() && ImageAnimatedGIF->HasPicture()) {
    ImageAnimatedGIF->SetAnimate(false);
  }
}

// The menu has flipped the check mark already (it is a check item).
void TMainForm::Loopanimation1Click() { SetLoopProp(); }

void TMainForm::Playanimation1Click() {
  if (!ImagePlayAnim2->isHidden()) {
    ImagePlayAnim2Click();
  }
}

void TMainForm::Pauseanimation1Click() {
  if (!ImagePauseAnim2->isHidden()) {
    ImagePauseAnim2Click();
  }
}

void TMainForm::ImagePlayAnim2MouseMove() { ImagePlayAnim2->setPixmap(ImagePlayAnim1->pixmap()); }

void TMainForm::ImagePauseAnim2MouseMove() { ImagePauseAnim2->setPixmap(ImagePauseAnim1->pixmap()); }

void TMainForm::sPanel10MouseMove() {
  ImagePlayAnim2->setPixmap(SavedPlayIcon);
  ImagePauseAnim2->setPixmap(SavedPauseIcon);
}

}  // namespace tarnwell::ui
