/*
 * Builds the window's document settings. A tab widget holds PDF properties, pages, frames and
 * output choices, and beneath it the output group (clear button, file name edit, open-after
 * toggle) sits beside Start. TakeInputs copies the controls' state into a TConversionInputs at
 * Start. BusyControls and TabOrder give the window its lists of controls, and EnterBusyState and
 * LeaveBusyState turn Start into Stop and back. The pages and frames parts report problems through
 * ProblemChanged, shown as a warning icon and hint on their tab. The one-PDF-per-GIF box switches
 * the edit between a file and a folder and keeps the other mode's text aside.
 */
#include "ui/document_part.h"

#include "ui/frames_part.h"
#include "ui/pages_part.h"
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
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace tarnwell::ui {

namespace {

// Labels end this far left of their edits.
constexpr int kLabelGap = 5;
// Start's caption, larger than the window's font.
constexpr double kStartFontScale = 13.0 / 11.0;
// Start's icon.
constexpr QSize kStartIconSize(24, 24);
// The size of the clear button's and open-after toggle's pictures.
constexpr QSize kSmallIconSize(16, 16);

// The toggle's hint in each state; OnOpenAfterToggled swaps them.
const QString kOpenAfterOn = QStringLiteral("Open PDF after conversion<br>Status: <b>on</b>");
const QString kOpenAfterOff = QStringLiteral("Open PDF after conversion<br>Status: <b>off</b>");

// A text edit with white ground and black text whatever the style's palette, named for screen
// readers by `accessibleName`.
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
  // The buddy ties the label to its edit.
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
  // Only a caption with an Alt mark gets an explicit name: "&PDF/A (for archiving)" is read as
  // "PDF/A (for archiving)". The copy leaves the shown caption as it is.
  if (caption.contains(QLatin1Char('&'))) {
    // Without the mark of the Alt letter, as a screen reader says it.
    box->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
  }
  return box;
}

// A group box whose title is bold while its contents keep the window's font.
QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& title) {
  auto* group = new QGroupBox(title, parent);
  group->setObjectName(QString::fromLatin1(name));
  return group;
}

// Each direct child gets the plain font set on itself first, so it keeps that font when the
// group's font turns bold. Children added after this call take the bold font, so it must come
// after the group is filled.
void MakeTitleBold(QGroupBox* group) {
  const QFont plain = group->font();
  for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    child->setFont(plain);
  }
  group->setFont(ScaledFont(plain, 1.0, true));
}

}  // namespace

TDocumentPart::TDocumentPart(QWidget* parent) {
  // Nothing here is parented to this object: the panel and its controls live under `parent`.
  panel_ = MakePanel(parent, "sPanel6");
  auto* column = new QVBoxLayout(panel_);
  column->setContentsMargins(6, 4, 6, 6);
  column->setSpacing(6);
  settingsTabs_ = new QTabWidget(panel_);
  settingsTabs_->setObjectName(QStringLiteral("sPageControlSettings"));
  settingsTabs_->setAccessibleName(QStringLiteral("Document settings"));
  // The tabs' letters (Alt with it) differ from the menus' and from the controls'
  // on each tab, so each reaches one thing.
  settingsTabs_->addTab(CreatePdfProperties(), QStringLiteral("P&DF Properties"));
  // The part objects are owned here, while their pages belong to the tab widget.
  pages_ = std::make_unique<TPagesPart>(settingsTabs_);
  settingsTabs_->addTab(pages_->Page(), QStringLiteral("Pa&ges"));
  frames_ = std::make_unique<TFramesPart>(settingsTabs_);
  settingsTabs_->addTab(frames_->Page(), QStringLiteral("Frame&s"));
  settingsTabs_->addTab(CreateOutputChoices(), QStringLiteral("O&utput"));
  column->addWidget(settingsTabs_);

  startButton_ = new TButton(panel_, QStringLiteral("sBitBtnStart"), QStringLiteral("Start"));
  // 13/11 of the button's font size, bold.
  startButton_->setFont(ScaledFont(startButton_->font(), kStartFontScale, true));
  startButton_->setIcon(Picture("start"));
  startButton_->setIconSize(kStartIconSize);
  startButton_->setAccessibleName(QStringLiteral("Start"));
  startButton_->SetShowFocus(false);
  // As tall as the output group beside it.
  startButton_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  auto* outputRow = new QHBoxLayout();
  outputRow->setSpacing(6);
  // The output group takes the row's spare width; Start keeps its own.
  outputRow->addWidget(CreateOutput(), 1);
  outputRow->addWidget(startButton_);
  column->addLayout(outputRow);

  // These connections need every control they name, so they come after CreateOutputChoices and
  // CreateOutput have made them.
  connect(startButton_, &QPushButton::clicked, this, &TDocumentPart::StartClicked);
  connect(clearOutputButton_, &QToolButton::clicked, this, &TDocumentPart::OnClearOutputClicked);
  connect(outputEdit_, &TFilenameEdit::Clicked, this, &TDocumentPart::OnOutputClicked);
  connect(outputEdit_, &QLineEdit::textChanged, this, &TDocumentPart::OnOutputChanged);
  connect(outputEdit_, &TFilenameEdit::AfterDialog, this, &TDocumentPart::OnOutputDialogClosed);
  // After every flip, however made (click, key, assistive tool).
  connect(openAfterToggle_, &QToolButton::toggled, this, &TDocumentPart::OnOpenAfterToggled);
  // The tab's icon and hint follow the part's problem sentence at each change; an empty sentence
  // clears them.
  connect(pages_.get(), &TPagesPart::ProblemChanged, this,
          [this] { ShowTabProblem(TSettingsTab::Pages, pages_->ProblemSentence()); });
  connect(frames_.get(), &TFramesPart::ProblemChanged, this,
          [this] { ShowTabProblem(TSettingsTab::Frames, frames_->ProblemSentence()); });
  // Switches the output between one file and one folder.
  connect(eachBox_, &QCheckBox::toggled, this, &TDocumentPart::OnEachToggled);
}

// Defined here, where TPagesPart and TFramesPart are complete, as their unique_ptr members need.
TDocumentPart::~TDocumentPart() = default;

QWidget* TDocumentPart::CreatePdfProperties() {
  // The tab is parented to the tab widget; addTab in the constructor places it.
  auto* group = new QWidget(settingsTabs_);
  group->setObjectName(QStringLiteral("sTabSheetProperties"));
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(kLabelGap);
  titleEdit_ = MakeEdit(group, "sEditTextTitle", QStringLiteral("Title"));
  authorEdit_ = MakeEdit(group, "sEditAuthor", QStringLiteral("Author"));
  subjectEdit_ = MakeEdit(group, "sEditSubject", QStringLiteral("Subject"));
  keywordsEdit_ = MakeEdit(group, "sEditKeywords", QStringLiteral("Keywords"));
  thumbnailsBox_ = MakeChoiceBox(group, "sCheckBoxThumbnails", QStringLiteral("Thumbnails"),
                                 QStringLiteral("Show thumbnails when PDF opened"));
  thumbnailsBox_->SetShowFocus(false);

  // Captions sit in column 0; the first three edits span columns 1 and 2.
  grid->addWidget(MakeFieldLabel(group, "sLabelTitle", QStringLiteral("Title:"), titleEdit_), 0, 0);
  grid->addWidget(titleEdit_, 0, 1, 1, 2);
  grid->addWidget(MakeFieldLabel(group, "sLabel1", QStringLiteral("Author:"), authorEdit_), 1, 0);
  grid->addWidget(authorEdit_, 1, 1, 1, 2);
  grid->addWidget(MakeFieldLabel(group, "sLabelSubject", QStringLiteral("Subject:"), subjectEdit_), 2, 0);
  grid->addWidget(subjectEdit_, 2, 1, 1, 2);
  grid->addWidget(MakeFieldLabel(group, "sLabelKeywords", QStringLiteral("Keywords:"), keywordsEdit_), 3, 0);
  // Keywords shares its row with Thumbnails, so its edit takes column 1 alone.
  grid->addWidget(keywordsEdit_, 3, 1);
  grid->addWidget(thumbnailsBox_, 3, 2);
  // Only the edits' column widens with the panel.
  grid->setColumnStretch(1, 1);
  // The empty row below takes spare height, so the fields stay at the top.
  grid->setRowStretch(4, 1);
  return group;
}

QWidget* TDocumentPart::CreateOutputChoices() {
  auto* page = new QWidget(settingsTabs_);
  page->setObjectName(QStringLiteral("sTabSheetOutput"));
  framesAsShownBox_ = MakeChoiceBox(page, "sCheckBoxFramesAsShown", QStringLiteral("Frames as shown"),
                                    QStringLiteral("<qt>Every page at the animation's full size, "
                                                   "the frame drawn as a GIF viewer shows it</qt>"));
  // The boxes' object names and checked states are reached through the accessors below.
  keepPaletteBox_ = MakeChoiceBox(page, "sCheckBoxKeepPalette", QStringLiteral("Keep palette (smaller file)"),
                                  QStringLiteral("<qt>Pages of up to 256 colours keep their palette: "
                                                 "the same pixels in a smaller file</qt>"));
  pdfaBox_ = MakeChoiceBox(page, "sCheckBoxPdfA", QStringLiteral("&PDF/A (for archiving)"),
                           QStringLiteral("<qt>A PDF/A-1b document, as archives and libraries keep them: the "
                                          "same pages, with an sRGB colour profile, the texts repeated as XMP "
                                          "metadata and a file identifier. Texts with control characters "
                                          "cannot be kept so and are refused.</qt>"));
  noDateBox_ = MakeChoiceBox(page, "sCheckBoxNoDate", QStringLiteral("&Leave out the dates"),
                             QStringLiteral("<qt>The document holds no date of its making: the same choices "
                                            "then give the same bytes every time.</qt>"));
  slideshowBox_ = MakeChoiceBox(page, "sCheckBoxSlideshow", QStringLiteral("Sl&ideshow"),
                                QStringLiteral("<qt>Each page shows for its frame's time and the document "
                                               "opens full screen (with Thumbnails, with its thumbnails): "
                                               "viewers that honour page durations play the animation.</qt>"));
  verifyBox_ = MakeChoiceBox(page, "sCheckBoxVerify", QStringLiteral("&Verify after writing"),
                             QStringLiteral("<qt>The written file is read back and every pixel of every page "
                                            "compared with its frame, decoded again; the status line says "
                                            "what was found.</qt>"));
  eachBox_ = MakeChoiceBox(page, "sCheckBoxEach", QStringLiteral("&One PDF per GIF"),
                           QStringLiteral("<qt>Each ticked GIF becomes a PDF of its own, named after it "
                                          "(walk.gif: walk.pdf), in the output folder chosen below.</qt>"));
  // Two columns of choices, read down the first, then the second: how the pages
  // are written, then what is done with the files.
  auto* grid = new QGridLayout(page);
  // Wider spacing than the property fields' 5 keeps the two columns apart.
  grid->setHorizontalSpacing(12);
  grid->addWidget(framesAsShownBox_, 0, 0);
  grid->addWidget(keepPaletteBox_, 1, 0);
  grid->addWidget(pdfaBox_, 2, 0);
  grid->addWidget(noDateBox_, 3, 0);
  grid->addWidget(slideshowBox_, 0, 1);
  grid->addWidget(verifyBox_, 1, 1);
  grid->addWidget(eachBox_, 2, 1);
  // The empty third column takes spare width and the empty fifth row spare height, so both columns
  // stay in the top left corner.
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(4, 1);
  return page;
}

QGroupBox* TDocumentPart::CreateOutput() {
  QGroupBox* group = MakeGroup(panel_, "sGroupBox4", QStringLiteral("Output PDF"));
  outputGroup_ = group;
  auto* row = new QHBoxLayout(group);
  row->setSpacing(3);
  clearOutputButton_ =
      MakePictureButton(group, "ImageClearOutput", Picture("clear_output"), kSmallIconSize, QStringLiteral("Clear output PDF"));
  // Only the dialog or a dropped PDF file sets the text. It has no length limit:
  // a path cut short would name another file.
  outputEdit_ = new TFilenameEdit(
      group, HoverPicture("edit_glyph", "edit_glyph_hot"),
      TSaveDialog{QStringLiteral("Portable Document Format (*.pdf)"), QStringLiteral("*.pdf"), QStringLiteral("pdf")});
  // The edit reports clicks, text changes and the end of its dialog through the slots connected in
  // the constructor.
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
  // The toggle starts on; the toggled connection is made later, so the matching hint is set by
  // hand below.
  openAfterToggle_->setChecked(true);
  openAfterToggle_->setIcon(Picture("open_pdf"));
  openAfterToggle_->setIconSize(kSmallIconSize);
  openAfterToggle_->setToolTip(HintHtml(kOpenAfterOn));
  openAfterToggle_->setAccessibleName(QStringLiteral("Open PDF after conversion"));
  row->addWidget(clearOutputButton_);
  row->addWidget(outputEdit_, 1);
  row->addWidget(openAfterToggle_);
  // After all three controls exist, so each keeps the plain font.
  MakeTitleBold(group);
  return group;
}

void TDocumentPart::TakeInputs(jobs::TConversionInputs& inputs) const {
  // The four texts go through AnsiText, the paths below through PathBytes.
  inputs.Title = AnsiText(titleEdit_->text());
  inputs.Author = AnsiText(authorEdit_->text());
  inputs.Subject = AnsiText(subjectEdit_->text());
  inputs.Keywords = AnsiText(keywordsEdit_->text());
  inputs.Thumbnails = thumbnailsBox_->isChecked();
  inputs.AsShown = framesAsShownBox_->isChecked();
  inputs.KeepPalette = keepPaletteBox_->isChecked();
  inputs.PdfA = pdfaBox_->isChecked();
  inputs.Layout = pages_->Layout();
  inputs.Frames = frames_->Choices();
  // Slideshow comes from the output tab and must be set after the frames part's choices, which
  // would overwrite it.
  inputs.Frames.Slideshow = slideshowBox_->isChecked();
  inputs.Dates.Omit = noDateBox_->isChecked();
  inputs.Verify = verifyBox_->isChecked();
  inputs.OpenAfter = openAfterToggle_->isChecked();
  // Only one of EachFolder and OutputPath is written; the other keeps what the caller's inputs
  // held.
  if (OneFilePerGif()) {
    inputs.EachFolder = PathBytes(outputEdit_->text());
  } else {
    inputs.OutputPath = PathBytes(outputEdit_->text());
  }
}

QString TDocumentPart::OutputPath() const { return outputEdit_->text(); }

bool TDocumentPart::OneFilePerGif() const { return eachBox_->isChecked(); }

QString TDocumentPart::PickedOutputFolder() const { return outputEdit_->PickedFolder(); }

void TDocumentPart::SetPickedOutputFolder(const QString& folder) { outputEdit_->SetPickedFolder(folder); }

QString TDocumentPart::OutputFolder() const { return outputEdit_->StartFolder(); }

void TDocumentPart::SetOutputFolder(const QString& folder) { outputEdit_->SetStartFolder(folder); }

QAbstractButton& TDocumentPart::ThumbnailsBox() const { return *thumbnailsBox_; }
QAbstractButton& TDocumentPart::FramesAsShownBox() const { return *framesAsShownBox_; }
QAbstractButton& TDocumentPart::KeepPaletteBox() const { return *keepPaletteBox_; }
QAbstractButton& TDocumentPart::PdfABox() const { return *pdfaBox_; }
QAbstractButton& TDocumentPart::NoDateBox() const { return *noDateBox_; }
QAbstractButton& TDocumentPart::SlideshowBox() const { return *slideshowBox_; }
QAbstractButton& TDocumentPart::VerifyBox() const { return *verifyBox_; }
QAbstractButton& TDocumentPart::EachBox() const { return *eachBox_; }
QAbstractButton& TDocumentPart::OpenAfterToggle() const { return *openAfterToggle_; }

void TDocumentPart::EnterBusyState(TBusyKind kind) {
  // Start keeps its clicked connection; only the icon and caption change to Stop.
  startButton_->setIcon(Picture("stop"));
  startButton_->setText(QStringLiteral("Stop"));
  if (kind == TBusyKind::Conversion) {
    // A conversion only turns the focus mark on; a reading moves the keyboard focus to Stop.
    startButton_->SetShowFocus(true);  // stays on after the conversion
  } else {
    startButton_->setFocus(Qt::OtherFocusReason);
  }
}

void TDocumentPart::LeaveBusyState() {
  startButton_->setIcon(Picture("start"));
  startButton_->setText(QStringLiteral("Start"));
}

// The click runs the same clicked connection as a real one, so StartClicked is emitted.
void TDocumentPart::ClickStart() { startButton_->click(); }

void TDocumentPart::ShowSettingsTab(TSettingsTab tab) { settingsTabs_->setCurrentIndex(static_cast<int>(tab)); }

std::vector<QWidget*> TDocumentPart::BusyControls() const {
  // Start and the tab widget are left out, so Stop stays usable and the tabs can still be switched
  // during a job.
  return {titleEdit_,     authorEdit_,      subjectEdit_, keywordsEdit_, thumbnailsBox_,     pages_->Page(),
          frames_->Page(), framesAsShownBox_, keepPaletteBox_, pdfaBox_,   noDateBox_,         slideshowBox_,
          verifyBox_,      eachBox_,          clearOutputButton_, outputEdit_, openAfterToggle_};
}

std::vector<QWidget*> TDocumentPart::TabOrder() const {
  // The tabs, then the controls of the tab shown: those of the other tabs are
  // hidden, and the focus passes them over.
  std::vector<QWidget*> order = {clearOutputButton_, outputEdit_,   openAfterToggle_, startButton_, settingsTabs_,
                                 titleEdit_,         authorEdit_,   subjectEdit_,     keywordsEdit_, thumbnailsBox_};
  // The pages tab's controls, then the frames tab's, in the order each part gives.
  for (const std::vector<QWidget*>& tab : {pages_->TabOrder(), frames_->TabOrder()}) {
    order.insert(order.end(), tab.begin(), tab.end());
  }
  // The output tab's boxes in the grid's reading order: the first column down, then the second.
  for (TCheckBox* choice :
       {framesAsShownBox_, keepPaletteBox_, pdfaBox_, noDateBox_, slideshowBox_, verifyBox_, eachBox_}) {
    order.push_back(choice);
  }
  return order;
}

// Qt shows no hint for an empty text, so the hint is there only with a path.
void TDocumentPart::OnOutputChanged() { outputEdit_->setToolTip(outputEdit_->text()); }

void TDocumentPart::OnOutputClicked() {
  // The focus leaves the edit before its dialog opens; OnOutputDialogClosed places it when the
  // dialog ends.
  startButton_->setFocus(Qt::OtherFocusReason);
  // Opens the edit's dialog as if its glyph button had been clicked.
  outputEdit_->ClickButton();
}

void TDocumentPart::OnOutputDialogClosed() {
  // On another tab Thumbnails is hidden: the focus goes to the tabs then.
  QWidget* next = thumbnailsBox_->isVisible() ? static_cast<QWidget*>(thumbnailsBox_) : settingsTabs_->tabBar();
  next->setFocus(Qt::OtherFocusReason);
}

void TDocumentPart::OnClearOutputClicked() {
  outputEdit_->clear();
  outputEdit_->setToolTip(QString());
}

void TDocumentPart::ShowTabProblem(TSettingsTab tab, const QString& reason) {
  const int index = static_cast<int>(tab);
  // The warning icon comes from the tab widget's own style.
  const QIcon warning = settingsTabs_->style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, settingsTabs_);
  // An empty reason clears both the icon and the hint.
  settingsTabs_->setTabIcon(index, reason.isEmpty() ? QIcon() : warning);
  settingsTabs_->setTabToolTip(index, reason);
}

void TDocumentPart::OnEachToggled(bool each) {
  const QString shown = outputEdit_->text();
  // The mode is set before the text is swapped.
  outputEdit_->SetFolderMode(each);
  // The edit gets the text kept for the other mode and the shown text is kept in its place. With
  // "a.pdf" shown and nothing kept, ticking the box empties the edit and keeps "a.pdf", and
  // unticking brings it back. setText updates the hint through OnOutputChanged.
  outputEdit_->setText(std::exchange(otherOutput_, shown));
  // The group's title and the edit's accessible name name what the edit now holds.
  const QString caption = each ? QStringLiteral("Output folder") : QStringLiteral("Output PDF");
  outputGroup_->setTitle(caption);
  outputEdit_->setAccessibleName(caption);
  const QString clear = each ? QStringLiteral("Clear output folder") : QStringLiteral("Clear output PDF");
  clearOutputButton_->setToolTip(HintHtml(clear));
  clearOutputButton_->setAccessibleName(clear);
}

void TDocumentPart::OnOpenAfterToggled() {
  // The hint follows the toggle's state after every flip.
  openAfterToggle_->setToolTip(HintHtml(openAfterToggle_->isChecked() ? kOpenAfterOn : kOpenAfterOff));
}

}  // namespace tarnwell::ui
