#include "ui/document_part.h"

#include "ui/text_encoding.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/filename_edit.h"
#include "ui/toolkit/look.h"
#include "ui/widgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnwell::ui {

namespace {

// Labels end this far left of their edits.
constexpr int kLabelGap = 5;
// Start's caption, larger than the window's font.
constexpr double kStartFontScale = 13.0 / 11.0;
constexpr QSize kStartIconSize(24, 24);
constexpr QSize kSmallIconSize(16, 16);

const QString kOpenAfterOn = QStringLiteral("Open PDF after conversion<br>Status: <b>on</b>");
const QString kOpenAfterOff = QStringLiteral("Open PDF after conversion<br>Status: <b>off</b>");

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& accessibleName) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAccessibleName(accessibleName);
  QPalette p = edit->palette();
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  edit->setPalette(p);
  return edit;
}

// A caption of a text field, right-aligned against its edit.
QLabel* MakeFieldLabel(QWidget* parent, const char* name, const QString& caption, QLineEdit* edit) {
  QLabel* label = MakeLabel(parent, name, caption);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setBuddy(edit);
  return label;
}

// A check box whose hint is a sentence in <qt> tags: rich text wraps in the hint's
// width, where plain text would stay on one line and be cut off. Its accessible
// name is its caption.
TCheckBox* MakeChoiceBox(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
  auto* box = new TCheckBox(parent, QString::fromLatin1(name), caption);
  box->setToolTip(HintHtml(hint));
  return box;
}

// A group box whose title is bold while its contents keep the window's font.
QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& title) {
  auto* group = new QGroupBox(title, parent);
  group->setObjectName(QString::fromLatin1(name));
  return group;
}

void MakeTitleBold(QGroupBox* group) {
  const QFont plain = group->font();
  for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    child->setFont(plain);
  }
  group->setFont(ScaledFont(plain, 1.0, true));
}

}  // namespace

TDocumentPart::TDocumentPart(QWidget* parent) {
  panel_ = MakePanel(parent, "sPanel6");
  auto* column = new QVBoxLayout(panel_);
  column->setContentsMargins(6, 4, 6, 6);
  column->setSpacing(6);
  column->addWidget(CreatePdfProperties());

  startButton_ = new TButton(panel_, QStringLiteral("sBitBtnStart"), QStringLiteral("Start"));
  startButton_->setFont(ScaledFont(startButton_->font(), kStartFontScale, true));
  startButton_->setIcon(Picture("start"));
  startButton_->setIconSize(kStartIconSize);
  startButton_->setAccessibleName(QStringLiteral("Start"));
  startButton_->SetShowFocus(false);
  // As tall as the output group beside it.
  startButton_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  auto* outputRow = new QHBoxLayout();
  outputRow->setSpacing(6);
  outputRow->addWidget(CreateOutput(), 1);
  outputRow->addWidget(startButton_);
  column->addLayout(outputRow);

  connect(startButton_, &QPushButton::clicked, this, &TDocumentPart::StartClicked);
  connect(clearOutputButton_, &QToolButton::clicked, this, &TDocumentPart::OnClearOutputClicked);
  connect(outputEdit_, &TFilenameEdit::Clicked, this, &TDocumentPart::OnOutputClicked);
  connect(outputEdit_, &QLineEdit::textChanged, this, &TDocumentPart::OnOutputChanged);
  connect(outputEdit_, &TFilenameEdit::AfterDialog, this, &TDocumentPart::OnOutputDialogClosed);
  // After every flip, however made (click, key, assistive tool).
  connect(openAfterToggle_, &QToolButton::toggled, this, &TDocumentPart::OnOpenAfterToggled);
}

QGroupBox* TDocumentPart::CreatePdfProperties() {
  QGroupBox* group = MakeGroup(panel_, "sGroupBox5", QStringLiteral("PDF Properties"));
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(kLabelGap);
  titleEdit_ = MakeEdit(group, "sEditTextTitle", QStringLiteral("Title"));
  authorEdit_ = MakeEdit(group, "sEditAuthor", QStringLiteral("Author"));
  subjectEdit_ = MakeEdit(group, "sEditSubject", QStringLiteral("Subject"));
  keywordsEdit_ = MakeEdit(group, "sEditKeywords", QStringLiteral("Keywords"));
  thumbnailsBox_ = MakeChoiceBox(group, "sCheckBoxThumbnails", QStringLiteral("Thumbnails"),
                                 QStringLiteral("Show thumbnails when PDF opened"));
  thumbnailsBox_->SetShowFocus(false);
  framesAsShownBox_ = MakeChoiceBox(group, "sCheckBoxFramesAsShown", QStringLiteral("Frames as shown"),
                                    QStringLiteral("<qt>Every page at the animation's full size, "
                                                   "the frame drawn as a GIF viewer shows it</qt>"));
  keepPaletteBox_ = MakeChoiceBox(group, "sCheckBoxKeepPalette", QStringLiteral("Keep palette (smaller file)"),
                                  QStringLiteral("<qt>Pages of up to 256 colours keep their palette: "
                                                 "the same pixels in a smaller file</qt>"));

  grid->addWidget(MakeFieldLabel(group, "sLabelTitle", QStringLiteral("Title:"), titleEdit_), 0, 0);
  grid->addWidget(titleEdit_, 0, 1, 1, 2);
  grid->addWidget(MakeFieldLabel(group, "sLabel1", QStringLiteral("Author:"), authorEdit_), 1, 0);
  grid->addWidget(authorEdit_, 1, 1, 1, 2);
  grid->addWidget(MakeFieldLabel(group, "sLabelSubject", QStringLiteral("Subject:"), subjectEdit_), 2, 0);
  grid->addWidget(subjectEdit_, 2, 1, 1, 2);
  grid->addWidget(MakeFieldLabel(group, "sLabelKeywords", QStringLiteral("Keywords:"), keywordsEdit_), 3, 0);
  grid->addWidget(keywordsEdit_, 3, 1);
  grid->addWidget(thumbnailsBox_, 3, 2);
  // The two output choices have a row of their own below Keywords, from the
  // labels' left edge.
  auto* choices = new QHBoxLayout();
  choices->setSpacing(12);
  choices->addWidget(framesAsShownBox_);
  choices->addWidget(keepPaletteBox_);
  choices->addStretch(1);
  grid->addLayout(choices, 4, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  MakeTitleBold(group);
  return group;
}

QGroupBox* TDocumentPart::CreateOutput() {
  QGroupBox* group = MakeGroup(panel_, "sGroupBox4", QStringLiteral("Output PDF"));
  auto* row = new QHBoxLayout(group);
  row->setSpacing(3);
  clearOutputButton_ =
      MakePictureButton(group, "ImageClearOutput", Picture("clear_output"), kSmallIconSize, QStringLiteral("Clear output PDF"));
  // Only the dialog or a dropped PDF file sets the text. It has no length limit:
  // a path cut short would name another file.
  outputEdit_ = new TFilenameEdit(
      group, HoverPicture("edit_glyph", "edit_glyph_hot"),
      TSaveDialog{QStringLiteral("Portable Document Format (*.pdf)"), QStringLiteral("*.pdf"), QStringLiteral("pdf")});
  outputEdit_->setObjectName(QStringLiteral("sFilenameEditOutput"));
  outputEdit_->setCursor(Qt::PointingHandCursor);
  outputEdit_->setAccessibleName(QStringLiteral("Output PDF"));
  QPalette editPalette = outputEdit_->palette();
  editPalette.setColor(QPalette::Base, Qt::white);
  editPalette.setColor(QPalette::Text, Qt::black);
  outputEdit_->setPalette(editPalette);
  openAfterToggle_ = new QToolButton(group);
  openAfterToggle_->setObjectName(QStringLiteral("sSpeedButtonOpenPDF"));
  openAfterToggle_->setAutoRaise(true);
  openAfterToggle_->setCheckable(true);
  openAfterToggle_->setChecked(true);
  openAfterToggle_->setIcon(Picture("open_pdf"));
  openAfterToggle_->setIconSize(kSmallIconSize);
  openAfterToggle_->setToolTip(HintHtml(kOpenAfterOn));
  openAfterToggle_->setAccessibleName(QStringLiteral("Open PDF after conversion"));
  row->addWidget(clearOutputButton_);
  row->addWidget(outputEdit_, 1);
  row->addWidget(openAfterToggle_);
  MakeTitleBold(group);
  return group;
}

void TDocumentPart::TakeInputs(jobs::TConversionInputs& inputs) const {
  inputs.Title = AnsiText(titleEdit_->text());
  inputs.Author = AnsiText(authorEdit_->text());
  inputs.Subject = AnsiText(subjectEdit_->text());
  inputs.Keywords = AnsiText(keywordsEdit_->text());
  inputs.Thumbnails = thumbnailsBox_->isChecked();
  inputs.AsShown = framesAsShownBox_->isChecked();
  inputs.KeepPalette = keepPaletteBox_->isChecked();
  inputs.OpenAfter = openAfterToggle_->isChecked();
  inputs.OutputPath = PathBytes(outputEdit_->text());
}

QString TDocumentPart::OutputPath() const { return outputEdit_->text(); }

QString TDocumentPart::OutputFolder() const { return outputEdit_->StartFolder(); }

void TDocumentPart::SetOutputFolder(const QString& folder) { outputEdit_->SetStartFolder(folder); }

QAbstractButton& TDocumentPart::ThumbnailsBox() const { return *thumbnailsBox_; }
QAbstractButton& TDocumentPart::FramesAsShownBox() const { return *framesAsShownBox_; }
QAbstractButton& TDocumentPart::KeepPaletteBox() const { return *keepPaletteBox_; }
QAbstractButton& TDocumentPart::OpenAfterToggle() const { return *openAfterToggle_; }

void TDocumentPart::EnterBusyState(TBusyKind kind) {
  startButton_->setIcon(Picture("stop"));
  startButton_->setText(QStringLiteral("Stop"));
  if (kind == TBusyKind::Conversion) {
    startButton_->SetShowFocus(true);  // stays on after the conversion
  } else {
    startButton_->setFocus(Qt::OtherFocusReason);
  }
}

void TDocumentPart::LeaveBusyState() {
  startButton_->setIcon(Picture("start"));
  startButton_->setText(QStringLiteral("Start"));
}

void TDocumentPart::ClickStart() { startButton_->click(); }

std::vector<QWidget*> TDocumentPart::BusyControls() const {
  return {titleEdit_,       authorEdit_,       subjectEdit_, keywordsEdit_,   thumbnailsBox_,
          framesAsShownBox_, keepPaletteBox_, clearOutputButton_, outputEdit_, openAfterToggle_};
}

std::vector<QWidget*> TDocumentPart::TabOrder() const {
  return {clearOutputButton_, outputEdit_,   openAfterToggle_, startButton_,     titleEdit_,     authorEdit_,
          subjectEdit_,       keywordsEdit_, thumbnailsBox_,   framesAsShownBox_, keepPaletteBox_};
}

// Qt shows no hint for an empty text, so the hint is there only with a path.
void TDocumentPart::OnOutputChanged() { outputEdit_->setToolTip(outputEdit_->text()); }

void TDocumentPart::OnOutputClicked() {
  startButton_->setFocus(Qt::OtherFocusReason);
  outputEdit_->ClickButton();
}

void TDocumentPart::OnOutputDialogClosed() { thumbnailsBox_->setFocus(Qt::OtherFocusReason); }

void TDocumentPart::OnClearOutputClicked() {
  outputEdit_->clear();
  outputEdit_->setToolTip(QString());
}

void TDocumentPart::OnOpenAfterToggled() {
  openAfterToggle_->setToolTip(HintHtml(openAfterToggle_->isChecked() ? kOpenAfterOn : kOpenAfterOff));
}

}  // namespace tarnwell::ui
