#include "ui/document_part.h"

#include "ui/control_factory.h"
#include "ui/text_encoding.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/filename_edit.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/icon_list.h"
#include "ui/toolkit/look.h"
#include "ui/toolkit/panel.h"
#include "ui/toolkit/picture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tarnwell::ui {

namespace {

// A caption of the document settings: sized to its text, its right edge 5
// pixels left of its edit, at the design's top.
QLabel* MakeFieldLabel(QWidget* parent, const char* name, const QString& caption, int top, int editLeft) {
  QLabel* label = MakeLabel(parent, name, MakeFont(TFace::MsSansSerif, 11));
  label->setText(caption);
  label->adjustSize();
  label->move(editLeft - 5 - label->width(), top);
  return label;
}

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

// Between the rows of the document settings: the edits' tops are 26 apart.
constexpr int kRowPitch = 26;
// Between the two output choices on their row.
constexpr int kChoiceGap = 12;

// An output choice: one row high, as wide as its caption (box and text), left
// edge at `left`, top at `top`. Its accessible name is its caption. Its hint is
// a sentence in <qt> tags: rich text wraps in the hint's width, where plain text
// would stay on one line and be cut off.
TCheckBox* MakeChoiceBox(QWidget* parent, const char* name, const QString& caption, const QString& hint, int left,
                         int top) {
  auto* box = new TCheckBox(parent, QString::fromLatin1(name), QRect(left, top, 0, 19), caption);
  box->setFont(MakeFont(TFace::MsSansSerif, 11));
  box->setToolTip(HintHtml(hint));
  box->resize(box->sizeHint().width(), 19);
  return box;
}

QFont BoldCaptionFont() { return MakeFont(TFace::MsSansSerif, 11, true); }

const QString kOpenAfterOn = QStringLiteral("Open PDF after conversion<br>Status: <b>on</b>");
const QString kOpenAfterOff = QStringLiteral("Open PDF after conversion<br>Status: <b>off</b>");

}  // namespace

TDocumentPart::TDocumentPart(QWidget* parent, const TIconList& large, const TIconList& glyphs,
                             const TIconList& small)
    : large_(large) {
  // One row taller than the design's 194 for the output choices' row; everything
  // below PDF Properties moves down by it, and the preview above gives it up.
  sPanel6 = new TPanel(parent, QStringLiteral("sPanel6"), QRect(1, 250 - kRowPitch, 342, 194 + kRowPitch),
                       TBorder::Raised);
  CreatePdfProperties();
  CreateOutput(glyphs, small);

  sBitBtnStart = new TButton(sPanel6, QStringLiteral("sBitBtnStart"), QRect(252, 142 + kRowPitch, 84, 42),
                             QStringLiteral("Start"));
  sBitBtnStart->setFont(MakeFont(TFace::MsSansSerif, 13, true));
  sBitBtnStart->setIcon(large_.Icon(0));
  sBitBtnStart->setIconSize(large_.Size());
  sBitBtnStart->SetShowFocus(false);

  connect(sBitBtnStart, &QPushButton::clicked, this, &TDocumentPart::StartClicked);
  connect(ImageClearOutput, &TImage::Clicked, this, &TDocumentPart::ImageClearOutputClick);
  connect(sFilenameEditOutput, &TFilenameEdit::Clicked, this, &TDocumentPart::sFilenameEditOutputClick);
  connect(sFilenameEditOutput, &QLineEdit::textChanged, this, &TDocumentPart::SetOutputPDF);
  connect(sFilenameEditOutput, &TFilenameEdit::AfterDialog, this, &TDocumentPart::AfterDialog);
  // After every flip, however made (click, key, assistive tool).
  connect(sSpeedButtonOpenPDF, &QToolButton::toggled, this, &TDocumentPart::sSpeedButtonOpenPDFClick);
}

void TDocumentPart::CreatePdfProperties() {
  sGroupBox5 = new QGroupBox(QStringLiteral("PDF Properties"), sPanel6);
  sGroupBox5->setObjectName(QStringLiteral("sGroupBox5"));
  sGroupBox5->setGeometry(6, 4, 330, 128 + kRowPitch);
  sGroupBox5->setFont(BoldCaptionFont());

  sLabelTitle = MakeFieldLabel(sGroupBox5, "sLabelTitle", QStringLiteral("Title:"), 23, 62);
  sLabel1 = MakeFieldLabel(sGroupBox5, "sLabel1", QStringLiteral("Author:"), 49, 62);
  sLabelSubject = MakeFieldLabel(sGroupBox5, "sLabelSubject", QStringLiteral("Subject:"), 75, 62);
  sLabelKeywords = MakeFieldLabel(sGroupBox5, "sLabelKeywords", QStringLiteral("Keywords:"), 101, 62);
  sEditTextTitle = MakeEdit(sGroupBox5, "sEditTextTitle", {62, 20, 260, 21});
  sEditAuthor = MakeEdit(sGroupBox5, "sEditAuthor", {62, 46, 260, 21});
  sEditSubject = MakeEdit(sGroupBox5, "sEditSubject", {62, 72, 260, 21});
  sEditKeywords = MakeEdit(sGroupBox5, "sEditKeywords", {62, 98, 171, 21});
  // An edit is named by its label, without the colon.
  sEditTextTitle->setAccessibleName(QStringLiteral("Title"));
  sEditAuthor->setAccessibleName(QStringLiteral("Author"));
  sEditSubject->setAccessibleName(QStringLiteral("Subject"));
  sEditKeywords->setAccessibleName(QStringLiteral("Keywords"));
  sCheckBoxThumbnails = new TCheckBox(sGroupBox5, QStringLiteral("sCheckBoxThumbnails"), QRect(242, 99, 82, 19),
                                      QStringLiteral("Thumbnails"));
  sCheckBoxThumbnails->setFont(MakeFont(TFace::MsSansSerif, 11));
  sCheckBoxThumbnails->setToolTip(HintHtml(QStringLiteral("Show thumbnails when PDF opened")));
  sCheckBoxThumbnails->setChecked(false);
  sCheckBoxThumbnails->SetShowFocus(false);

  // The two output choices have a row of their own, one row below Keywords and
  // Thumbnails, their boxes at Thumbnails' height within the row. Together their
  // captions are too wide to begin under the edits, so the row begins at the
  // labels' left edge (that of the widest, "Keywords:").
  const int choiceTop = sCheckBoxThumbnails->y() + kRowPitch;
  sCheckBoxFramesAsShown = MakeChoiceBox(sGroupBox5, "sCheckBoxFramesAsShown", QStringLiteral("Frames as shown"),
                                         QStringLiteral("<qt>Every page at the animation's full size, "
                                                        "the frame drawn as a GIF viewer shows it</qt>"),
                                         sLabelKeywords->x(), choiceTop);
  sCheckBoxKeepPalette = MakeChoiceBox(sGroupBox5, "sCheckBoxKeepPalette", QStringLiteral("Keep palette (smaller file)"),
                                       QStringLiteral("<qt>Pages of up to 256 colours keep their palette: "
                                                      "the same pixels in a smaller file</qt>"),
                                       sCheckBoxFramesAsShown->geometry().right() + 1 + kChoiceGap, choiceTop);
}

void TDocumentPart::CreateOutput(const TIconList& glyphs, const TIconList& small) {
  sGroupBox4 = new QGroupBox(QStringLiteral("Output PDF"), sPanel6);
  sGroupBox4->setObjectName(QStringLiteral("sGroupBox4"));
  sGroupBox4->setGeometry(6, 137 + kRowPitch, 240, 46);
  sGroupBox4->setFont(BoldCaptionFont());
  ImageClearOutput = MakePictureButton(sGroupBox4, "ImageClearOutput", {6, 20, 16, 16}, Picture("clear_output"),
                                       QStringLiteral("Clear output PDF"));
  // Only the dialog or a dropped PDF file sets the text. It has no length limit:
  // a path cut short would name another file.
  sFilenameEditOutput = new TFilenameEdit(
      sGroupBox4, QStringLiteral("sFilenameEditOutput"), QRect(25, 17, 184, 21), glyphs.Icon(0), glyphs.Icon(1),
      TSaveDialog{QStringLiteral("Portable Document Format (*.pdf)"), QStringLiteral("*.pdf"), QStringLiteral("pdf")});
  sFilenameEditOutput->setFont(MakeFont(TFace::MsSansSerif, 11));
  sFilenameEditOutput->setCursor(Qt::PointingHandCursor);
  sFilenameEditOutput->setAccessibleName(QStringLiteral("Output PDF"));
  QPalette editPalette = sFilenameEditOutput->palette();
  editPalette.setColor(QPalette::Base, Qt::white);
  editPalette.setColor(QPalette::Text, Qt::black);
  sFilenameEditOutput->setPalette(editPalette);
  sSpeedButtonOpenPDF = new QToolButton(sGroupBox4);
  sSpeedButtonOpenPDF->setObjectName(QStringLiteral("sSpeedButtonOpenPDF"));
  sSpeedButtonOpenPDF->setGeometry(212, 17, 22, 21);
  sSpeedButtonOpenPDF->setAutoRaise(true);
  sSpeedButtonOpenPDF->setCheckable(true);
  sSpeedButtonOpenPDF->setChecked(true);
  sSpeedButtonOpenPDF->setIcon(small.Icon(18));
  sSpeedButtonOpenPDF->setIconSize(QSize(16, 16));
  sSpeedButtonOpenPDF->setToolTip(HintHtml(kOpenAfterOn));
  sSpeedButtonOpenPDF->setAccessibleName(QStringLiteral("Open PDF after conversion"));
}

void TDocumentPart::TakeInputs(jobs::TConversionInputs& inputs) const {
  inputs.Title = AnsiText(sEditTextTitle->text());
  inputs.Author = AnsiText(sEditAuthor->text());
  inputs.Subject = AnsiText(sEditSubject->text());
  inputs.Keywords = AnsiText(sEditKeywords->text());
  inputs.Thumbnails = sCheckBoxThumbnails->isChecked();
  inputs.AsShown = sCheckBoxFramesAsShown->isChecked();
  inputs.KeepPalette = sCheckBoxKeepPalette->isChecked();
  inputs.OpenAfter = sSpeedButtonOpenPDF->isChecked();
  inputs.OutputPath = PathBytes(sFilenameEditOutput->text());
}

QString TDocumentPart::OutputPath() const { return sFilenameEditOutput->text(); }

QString TDocumentPart::OutputFolder() const { return sFilenameEditOutput->StartFolder(); }

void TDocumentPart::SetOutputFolder(const QString& folder) { sFilenameEditOutput->SetStartFolder(folder); }

void TDocumentPart::EnterBusyState(TBusyKind kind) {
  sBitBtnStart->setIcon(large_.Icon(1));
  sBitBtnStart->setText(QStringLiteral("Stop"));
  if (kind == TBusyKind::Conversion) {
    sBitBtnStart->SetShowFocus(true);  // stays on after the conversion
  } else {
    sBitBtnStart->setFocus(Qt::OtherFocusReason);
  }
}

void TDocumentPart::LeaveBusyState() {
  sBitBtnStart->setIcon(large_.Icon(0));
  sBitBtnStart->setText(QStringLiteral("Start"));
}

void TDocumentPart::ClickStart() { sBitBtnStart->click(); }

// Qt shows no hint for an empty text, so the hint is there only with a path.
void TDocumentPart::SetOutputPDF() { sFilenameEditOutput->setToolTip(sFilenameEditOutput->text()); }

void TDocumentPart::sFilenameEditOutputClick() {
  sBitBtnStart->setFocus(Qt::OtherFocusReason);
  sFilenameEditOutput->ClickButton();
}

void TDocumentPart::AfterDialog() { sCheckBoxThumbnails->setFocus(Qt::OtherFocusReason); }

void TDocumentPart::ImageClearOutputClick() {
  sFilenameEditOutput->clear();
  sFilenameEditOutput->setToolTip(QString());
}

void TDocumentPart::sSpeedButtonOpenPDFClick() {
  sSpeedButtonOpenPDF->setToolTip(HintHtml(sSpeedButtonOpenPDF->isChecked() ? kOpenAfterOn : kOpenAfterOff));
}

}  // namespace tarnwell::ui
