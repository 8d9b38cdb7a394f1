// TMainForm: the right half — the preview with its title bar, and the
// document settings with the output file and the Start button.
#include "ui/main_window.h"

#include "ui/toolkit/animated_picture.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/dock_layout.h"
#include "ui/toolkit/filename_edit.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/image_view.h"
#include "ui/toolkit/look.h"
#include "ui/toolkit/panel.h"
#include "ui/toolkit/picture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tarnwell::ui {

namespace {

// Each widget gets an object name so that findChild can look it up by that name. Its text is
// forced to black through the palette, whatever the style gives.
QLabel* MakeLabel(QWidget* parent, const char* name, const QFont& font) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(font);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(p);
  return label;
}

// A caption of the document settings: sized to its text, its right edge 5
// pixels left of its edit, at the design's top.
QLabel* MakeFieldLabel(QWidget* parent, const char* name, const QString& caption, int top, int editLeft) {
  QLabel* label = MakeLabel(parent, name, MakeFont(TFace::MsSansSerif, 11));
  label->setText(caption);
  // The font is set before adjustSize, so the width fits the text as drawn. With editLeft 62, a
  // caption 40 pixels wide moves to x 17 and ends at 57.
  label->adjustSize();
  label->move(editLeft - 5 - label->width(), top);
  return label;
}

// The edit's base is forced to white and its text to black, like the labels.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& place) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(place);
  edit->setFont(MakeFont(TFace::MsSansSerif, 11));
  QPalette p = edit->palette();
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  edit->setPalette(p);
  return edit;
}

// The icon is drawn at the picture's own size. The margin pictures pass an empty icon and get no
// pixmap.
TImage* MakePicture(QWidget* parent, const char* name, const QRect& place, const QIcon& icon) {
  auto* image = new TImage(parent, QString::fromLatin1(name), place);
  if (!icon.isNull()) {
    image->setPixmap(icon.pixmap(place.size()));
  }
  return image;
}

// A name such as "play" becomes the resource path ":/icons/play.svg".
QIcon Picture(const char* name) {
  return QIcon(QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg"));
}

QFont BoldCaptionFont() { return MakeFont(TFace::MsSansSerif, 11, true); }

}  // namespace

void TMainForm::CreateRightHalf(QWidget* client) {
  // The half starts at its design place and size; the dock layouts move and size it from then on.
  sPanel4 = new TPanel(client, QStringLiteral("sPanel4"), QRect(424, 0, 346, 477), TBorder::Raised);
  // The minimum equals the design width, so the splitter cannot squeeze the right half below 346
  // pixels.
  sPanel4->setMinimumWidth(346);
  auto* dock = new TDockLayout(sPanel4, sPanel4->BorderWidth());

  // The preview's title bar.
  sPanel5 = new TPanel(sPanel4, QStringLiteral("sPanel5"), QRect(1, 1, 344, 30), TBorder::Raised);
  auto* titleDock = new TDockLayout(sPanel5, sPanel5->BorderWidth());
  sCheckBoxShowPreviewDuringConversion = new TCheckBox(
      sPanel5, QStringLiteral("sCheckBoxShowPreviewDuringConversion"), QRect(4, 7, 20, 18), QString());
  sCheckBoxShowPreviewDuringConversion->setChecked(true);
  sCheckBoxShowPreviewDuringConversion->setToolTip(HintHtml(QStringLiteral("Show previews during the conversion")));
  sCheckBoxShowPreviewDuringConversion->setAccessibleName(QStringLiteral("Show previews during the conversion"));
  sLabelName = MakeLabel(sPanel5, "sLabelName", MakeFont(TFace::MsSansSerif, 11));
  sLabelName->setText(QStringLiteral("Preview Image"));
  sLabelName->adjustSize();
  // At x 26 the title sits just right of the check box, which spans 4 to 24.
  sLabelName->move(26, 10);

  // 267 + 76 = 343 ends the panel one pixel inside the 344-wide title bar, just within its raised
  // border.
  sPanel11 = new TPanel(sPanel5, QStringLiteral("sPanel11"), QRect(267, 1, 76, 28), TBorder::None);
  auto* navDock = new TDockLayout(sPanel11, 0);
  // The spacer fills the panel's last 10 pixels, 66 to 76.
  sPanel12 = new TPanel(sPanel11, QStringLiteral("sPanel12"), QRect(66, 0, 10, 28), TBorder::None);
  navDock->AddDocked(sPanel12, TDock::Right);
  sBitBtnPreviewPrev = new TButton(sPanel11, QStringLiteral("sBitBtnPreviewPrev"), QRect(9, 2, 30, 25), QString());
  sBitBtnPreviewPrev->setIcon(sAlphaImageList3.Icon(4));
  sBitBtnPreviewPrev->setToolTip(HintHtml(QStringLiteral("Previous image")));
  sBitBtnPreviewPrev->setAccessibleName(QStringLiteral("Previous image"));
  sBitBtnPreviewNext = new TButton(sPanel11, QStringLiteral("sBitBtnPreviewNext"), QRect(42, 2, 30, 25), QString());
  sBitBtnPreviewNext->setIcon(sAlphaImageList3.Icon(5));
  sBitBtnPreviewNext->setToolTip(HintHtml(QStringLiteral("Next image")));
  sBitBtnPreviewNext->setAccessibleName(QStringLiteral("Next image"));
  // The spacer is docked at the right and overlaps the Next button's edge;
  // the buttons are drawn above it.
  sBitBtnPreviewPrev->raise();
  sBitBtnPreviewNext->raise();
  // Docking the navigation panel at the right keeps both buttons at the title bar's right edge;
  // FitNameLabel gives the title the width left of them.
  titleDock->AddDocked(sPanel11, TDock::Right);

  // The preview and the document settings.
  sPanel7 = new TPanel(sPanel4, QStringLiteral("sPanel7"), QRect(1, 31, 344, 445), TBorder::Raised);
  auto* settingsDock = new TDockLayout(sPanel7, sPanel7->BorderWidth());
  sPanelPreviewImage =
      new TPanel(sPanel7, QStringLiteral("sPanelPreviewImage"), QRect(1, 1, 342, 249), TBorder::None);
  // The preview area never gets shorter than 120 pixels.
  sPanelPreviewImage->setMinimumHeight(120);
  CreatePreviewArea();
  // A height of 194 holds the Output PDF box, which ends at 137 + 46 = 183, and the Start button,
  // which ends at 142 + 42 = 184.
  sPanel6 = new TPanel(sPanel7, QStringLiteral("sPanel6"), QRect(1, 250, 342, 194), TBorder::Raised);
  CreateDocumentSettings();
  // The settings are docked before the preview, which then takes the client area.
  settingsDock->AddDocked(sPanel6, TDock::Bottom);
  settingsDock->AddDocked(sPanelPreviewImage, TDock::Client);

  dock->AddDocked(sPanel5, TDock::Top);
  dock->AddDocked(sPanel7, TDock::Client);
}

void TMainForm::CreatePreviewArea() {
  // A 4-pixel margin of empty pictures around the preview.
  auto* marginDock = new TDockLayout(sPanelPreviewImage, 0);
  // The strips add up to the design: 4 + 334 + 4 = 342 wide and 4 + 241 + 4 = 249 high.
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
  // This caption is the hint that UpdatePreviewHint later sets or clears.
  sPanelContent->SetCaption(QStringLiteral("Click on the list to preview an image"));
  auto* contentDock = new TDockLayout(sPanelContent, sPanelContent->BorderWidth());
  tImage32Preview = new TImageView(sPanelContent, QStringLiteral("tImage32Preview"), QRect(1, 1, 332, 216));
  // The view stays hidden until LoadPreview has a picture for it.
  tImage32Preview->hide();
  contentDock->AddDocked(tImage32Preview, TDock::Client);
  // As a child of the view, the animation lies over the still picture; PreviewResize moves it onto
  // the view's PictureRect.
  ImageAnimatedGIF = new TAnimatedPicture(tImage32Preview, QStringLiteral("ImageAnimatedGIF"), QRect(0, 0, 200, 216));
  ImageAnimatedGIF->hide();

  sPanel10 = new TPanel(sPanel9, QStringLiteral("sPanel10"), QRect(0, 218, 334, 23), TBorder::Raised);
  // Without mouse tracking, Qt sends move events only while a button is held. With it, moving over
  // the bar restores the normal icons through sPanel10MouseMove.
  sPanel10->setMouseTracking(true);
  auto* infoDock = new TDockLayout(sPanel10, sPanel10->BorderWidth());
  sLabelScale = MakeLabel(sPanel10, "sLabelScale", MakeFont(TFace::MsSansSerif, 8));
  sLabelScale->setGeometry(300, 1, 33, 21);
  sLabelScale->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  sLabelProperties = MakeLabel(sPanel10, "sLabelProperties", MakeFont(TFace::MsSansSerif, 9));
  // The label starts 26 pixels wide; SetAutoSizeCaption resizes it to its text.
  // AlignAnimateControls then places the icons 6 pixels past its right edge.
  sLabelProperties->setGeometry(1, 1, 26, 21);
  sLabelProperties->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The scale label is docked at the right and the properties label at the left.
  infoDock->AddDocked(sLabelScale, TDock::Right);
  infoDock->AddDocked(sLabelProperties, TDock::Left);

  // The hover pictures are kept in two never-shown pictures; the other two are
  // the clickable icons, hidden until an animation can be played.
  ImagePlayAnim1 = MakePicture(sPanel10, "ImagePlayAnim1", {50, 6, 12, 12}, Picture("play_hot"));
  // ImagePlayAnim2MouseMove and ImagePauseAnim2MouseMove copy these hidden hover pixmaps onto the
  // visible icons. SaveAnimationIcons keeps the normal ones to put back.
  ImagePauseAnim1 = MakePicture(sPanel10, "ImagePauseAnim1", {66, 6, 12, 12}, Picture("pause_hot"));
  ImagePlayAnim1->hide();
  ImagePauseAnim1->hide();
  ImagePlayAnim2 = MakePicture(sPanel10, "ImagePlayAnim2", {84, 6, 12, 12}, Picture("play"));
  ImagePlayAnim2->setCursor(Qt::PointingHandCursor);
  ImagePlayAnim2->setToolTip(HintHtml(QStringLiteral("Play animation")));
  ImagePlayAnim2->setAccessibleName(QStringLiteral("Play animation"));
  // Tab focus makes the icons reachable from the keyboard; a click does not give them focus.
  ImagePlayAnim2->setFocusPolicy(Qt::TabFocus);
  ImagePlayAnim2->hide();
  ImagePauseAnim2 = MakePicture(sPanel10, "ImagePauseAnim2", {100, 6, 12, 12}, Picture("pause"));
  ImagePauseAnim2->setCursor(Qt::PointingHandCursor);
  ImagePauseAnim2->setToolTip(HintHtml(QStringLiteral("Pause animation")));
  ImagePauseAnim2->setAccessibleName(QStringLiteral("Pause animation"));
  ImagePauseAnim2->setFocusPolicy(Qt::TabFocus);
  ImagePauseAnim2->hide();

  previewDock->AddDocked(sPanel10, TDock::Bottom);
  previewDock->AddDocked(sPanelContent, TDock::Client);
}

void TMainForm::CreateDocumentSettings() {
  sGroupBox5 = new QGroupBox(QStringLiteral("PDF Properties"), sPanel6);
  sGroupBox5->setObjectName(QStringLiteral("sGroupBox5"));
  sGroupBox5->setGeometry(6, 4, 330, 128);
  // Qt passes a parent's font on to its children, so every label, edit and check box in the box
  // sets its own font instead of the bold caption font.
  sGroupBox5->setFont(BoldCaptionFont());

  sLabelTitle = MakeFieldLabel(sGroupBox5, "sLabelTitle", QStringLiteral("Title:"), 23, 62);
  sLabel1 = MakeFieldLabel(sGroupBox5, "sLabel1", QStringLiteral("Author:"), 49, 62);
  sLabelSubject = MakeFieldLabel(sGroupBox5, "sLabelSubject", QStringLiteral("Subject:"), 75, 62);
  sLabelKeywords = MakeFieldLabel(sGroupBox5, "sLabelKeywords", QStringLiteral("Keywords:"), 101, 62);
  sEditTextTitle = MakeEdit(sGroupBox5, "sEditTextTitle", {62, 20, 260, 21});
  sEditAuthor = MakeEdit(sGroupBox5, "sEditAuthor", {62, 46, 260, 21});
  sEditSubject = MakeEdit(sGroupBox5, "sEditSubject", {62, 72, 260, 21});
  // Keywords is shorter, 62 to 233, to leave room for the Thumbnails box at 242.
  sEditKeywords = MakeEdit(sGroupBox5, "sEditKeywords", {62, 98, 171, 21});
  // An edit is named by its label, without the colon.
  sEditTextTitle->setAccessibleName(QStringLiteral("Title"));
  sEditAuthor->setAccessibleName(QStringLiteral("Author"));
  sEditSubject->setAccessibleName(QStringLiteral("Subject"));
  sEditKeywords->setAccessibleName(QStringLiteral("Keywords"));
  sCheckBoxThumbnails =
      new TCheckBox(sGroupBox5, QStringLiteral("sCheckBoxThumbnails"), QRect(242, 99, 82, 19), QStringLiteral("Thumbnails"));
  // Set explicitly so the check box does not take the group box's bold font.
  sCheckBoxThumbnails->setFont(MakeFont(TFace::MsSansSerif, 11));
  sCheckBoxThumbnails->setToolTip(HintHtml(QStringLiteral("Show thumbnails when PDF opened")));
  sCheckBoxThumbnails->setChecked(false);
  // AfterDialog moves the focus to this check box.
  sCheckBoxThumbnails->SetShowFocus(false);

  sGroupBox4 = new QGroupBox(QStringLiteral("Output PDF"), sPanel6);
  sGroupBox4->setObjectName(QStringLiteral("sGroupBox4"));
  sGroupBox4->setGeometry(6, 137, 240, 46);
  sGroupBox4->setFont(BoldCaptionFont());
  ImageClearOutput = MakePicture(sGroupBox4, "ImageClearOutput", {6, 20, 16, 16}, Picture("clear_output"));
  ImageClearOutput->setCursor(Qt::PointingHandCursor);
  ImageClearOutput->setToolTip(HintHtml(QStringLiteral("Clear output PDF")));
  ImageClearOutput->setAccessibleName(QStringLiteral("Clear output PDF"));
  // Tab focus lets the keyboard reach the clear picture; ImageClearOutputClick empties the path
  // and its hint.
  ImageClearOutput->setFocusPolicy(Qt::TabFocus);
  // Only the dialog or a dropped PDF file sets the text. It has no length limit:
  // a path cut short would name another file.
  sFilenameEditOutput = new TFilenameEdit(
      sGroupBox4, QStringLiteral("sFilenameEditOutput"), QRect(25, 17, 184, 21), sAlphaImageList2.Icon(0),
      sAlphaImageList2.Icon(1),
      TSaveDialog{QStringLiteral("Portable Document Format (*.pdf)"), QStringLiteral("*.pdf"), QStringLiteral("pdf")});
  // The edit sets its own font, as the group box's bold font would otherwise pass to it.
  sFilenameEditOutput->setFont(MakeFont(TFace::MsSansSerif, 11));
  sFilenameEditOutput->setCursor(Qt::PointingHandCursor);
  sFilenameEditOutput->setAccessibleName(QStringLiteral("Output PDF"));
  QPalette editPalette = sFilenameEditOutput->palette();
  editPalette.setColor(QPalette::Base, Qt::white);
  editPalette.setColor(QPalette::Text, Qt::black);
  sFilenameEditOutput->setPalette(editPalette);
  sSpeedButtonOpenPDF = new QToolButton(sGroupBox4);
  sSpeedButtonOpenPDF->setObjectName(QStringLiteral("sSpeedButtonOpenPDF"));
  // Placed 3 pixels past the edit, which ends at 25 + 184 = 209.
  sSpeedButtonOpenPDF->setGeometry(212, 17, 22, 21);
  sSpeedButtonOpenPDF->setAutoRaise(true);
  sSpeedButtonOpenPDF->setCheckable(true);
  // It starts checked, matching the "on" hint below. sSpeedButtonOpenPDFClick rewrites the hint on
  // each toggle, so the two texts must stay the same.
  sSpeedButtonOpenPDF->setChecked(true);
  sSpeedButtonOpenPDF->setIcon(sAlphaImageList3.Icon(18));
  sSpeedButtonOpenPDF->setIconSize(QSize(16, 16));
  sSpeedButtonOpenPDF->setToolTip(HintHtml(QStringLiteral("Open PDF after conversion<br>Status: <b>on</b>")));
  sSpeedButtonOpenPDF->setAccessibleName(QStringLiteral("Open PDF after conversion"));

  // Startconversion1Click clicks this button, so the menu command goes through the same checks in
  // sBitBtnStartClick.
  sBitBtnStart = new TButton(sPanel6, QStringLiteral("sBitBtnStart"), QRect(252, 142, 84, 42), QStringLiteral("Start"));
  sBitBtnStart->setFont(MakeFont(TFace::MsSansSerif, 13, true));
  sBitBtnStart->setIcon(sAlphaImageList1.Icon(0));
  // The icon is shown at the image list's own size.
  sBitBtnStart->setIconSize(sAlphaImageList1.Size());
  sBitBtnStart->SetShowFocus(false);
}

}  // namespace tarnwell::ui
