// TMainForm: the window as a whole — its client area with the two halves and
// the splitter, the parts and how they are wired to each other, the tab order,
// the busy states and the resize rule.
#include "ui/main_window.h"

#include "ui/document_part.h"
#include "ui/image_list_model.h"
#include "ui/image_list_part.h"
#include "ui/preview_part.h"
#include "ui/status_line.h"
#include "ui/toolkit/dock_layout.h"
#include "ui/toolkit/panel.h"
#include "ui/toolkit/splitter.h"

#include "imaging/image_library.h"
#include "platform/shell_open.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QScreen>

namespace tarnwell::ui {

namespace {

QString IconFile(const char* name) { return QStringLiteral(":/icons/") + QLatin1String(name) + QStringLiteral(".svg"); }

std::vector<QString> SmallIconFiles() {
  // Indexes 6, 7, 11, 12, 13 and 17 are unused by the window.
  return {IconFile("add_image"), IconFile("add_folder"), IconFile("move_up"), IconFile("move_down"),
          IconFile("previous"),  IconFile("next"),       QString(),           QString(),
          IconFile("remove"),    IconFile("clear"),      IconFile("website"), QString(),
          QString(),             QString(),              IconFile("select_all"), IconFile("deselect_all"),
          IconFile("tutorial"),  QString(),              IconFile("open_pdf")};
}

// The controls a busy state disables, in the order they are switched: everything
// that could start the other job or change the list or the document settings. Not
// among them, and so usable during a job: Start (it reads "Stop"), the
// show-previews check box, the donation picture, the web link, the splitter and
// the play and pause icons.
const char* const kBusyControls[] = {
    "sBitBtnAddImage",     "sBitBtnAddFolder",    "sButtonRemove",      "sBitBtnClear",
    "sBitBtnTutorial",     "sButtonMoveUp",       "sButtonMoveDown",    "sBitBtnPreviewPrev",
    "sBitBtnPreviewNext",  "sListViewImages",     "sEditTextTitle",     "sEditAuthor",
    "sEditSubject",        "sEditKeywords",       "sCheckBoxThumbnails", "sCheckBoxFramesAsShown",
    "sCheckBoxKeepPalette", "ImageClearOutput",   "sFilenameEditOutput", "sSpeedButtonOpenPDF",
    "sButtonSelectAll",    "sButtonDeselectAll",  "sButtonInverseSelection"};

// The design's tab order, with the picture controls at their places in the
// layout so that every command can be reached from the keyboard; hidden
// controls are passed over.
const char* const kTabOrder[] = {
    "sBitBtnAddImage",     "sBitBtnAddFolder",    "sButtonRemove",      "sBitBtnClear",
    "sBitBtnTutorial",     "sListViewImages",     "sButtonSelectAll",   "sButtonDeselectAll",
    "sButtonInverseSelection", "sButtonMoveUp",   "sButtonMoveDown",    "sBitBtnPreviewPrev",
    "sBitBtnPreviewNext",  "sCheckBoxShowPreviewDuringConversion",      "ImagePlayAnim2",
    "ImagePauseAnim2",     "ImageClearOutput",    "sFilenameEditOutput", "sSpeedButtonOpenPDF",
    "sBitBtnStart",        "sEditTextTitle",      "sEditAuthor",        "sEditSubject",
    "sEditKeywords",       "sCheckBoxThumbnails", "sCheckBoxFramesAsShown", "sCheckBoxKeepPalette",
    "ImageDonate",         "sLabelFXWebpage"};

}  // namespace

TMainForm::TMainForm(QWidget* parent, std::optional<TOnlineServer> onlineServer, QString rememberIn)
    : QMainWindow(parent),
      sOpenDialogAddImage{QStringLiteral("Graphics Interchange Format (*.gif)"), QStringLiteral("*.gif"),
                          /*MultiSelect=*/true, /*MustExist=*/true, /*Folder=*/QString()},
      sPathDialogAddFolder{/*StartAtDesktop=*/true, /*ShowRootButtons=*/true, /*Folder=*/QString()},
      sAlphaImageList1(QSize(24, 24), {IconFile("start"), IconFile("stop")}),
      sAlphaImageList2(QSize(16, 16), {IconFile("edit_glyph"), IconFile("edit_glyph_hot")}),
      sAlphaImageList3(QSize(16, 16), SmallIconFiles()),
      // Made before the preview, whose image reads through it.
      imageLibrary_(std::make_unique<imaging::TImageLibrary>()),
      onlineServer_(std::move(onlineServer)),
      rememberIn_(std::move(rememberIn)) {
  setObjectName(QStringLiteral("TMainForm"));
  setAttribute(Qt::WA_DeleteOnClose, false);

  // The client area: the left half, the splitter and the right half, docked.
  clientArea_ = new QWidget(this);
  clientArea_->setObjectName(QStringLiteral("ClientArea"));
  clientArea_->resize(kClientWidth, 477);
  auto* clientDock = new TDockLayout(clientArea_, 0);
  setCentralWidget(clientArea_);

  imageList_ = std::make_unique<TImageListPart>(clientArea_, sAlphaImageList3, *this);

  // The right half: the preview's title bar above the preview and the document
  // settings.
  sPanel4 = new TPanel(clientArea_, QStringLiteral("sPanel4"), QRect(424, 0, 346, 477), TBorder::Raised);
  sPanel4->setMinimumWidth(346);
  sPanel7 = new TPanel(sPanel4, QStringLiteral("sPanel7"), QRect(1, 31, 344, 445), TBorder::Raised);
  preview_ = std::make_unique<TPreviewPart>(sPanel4, sPanel7, sAlphaImageList3, *imageLibrary_, *this);
  document_ = std::make_unique<TDocumentPart>(sPanel7, sAlphaImageList1, sAlphaImageList2, sAlphaImageList3);
  auto* settingsDock = new TDockLayout(sPanel7, sPanel7->BorderWidth());
  settingsDock->AddDocked(document_->Panel(), TDock::Bottom);
  settingsDock->AddDocked(preview_->Area(), TDock::Client);
  auto* rightDock = new TDockLayout(sPanel4, sPanel4->BorderWidth());
  rightDock->AddDocked(preview_->TitleBar(), TDock::Top);
  rightDock->AddDocked(sPanel7, TDock::Client);

  sSplitter1 = new TSplitter(clientArea_, QStringLiteral("sSplitter1"), QRect(420, 0, 4, 477), imageList_->Panel(),
                             sPanel4);
  clientDock->AddDocked(imageList_->Panel(), TDock::Left);
  clientDock->AddDocked(sSplitter1, TDock::Left);
  clientDock->AddDocked(sPanel4, TDock::Client);

  statusLine_ = std::make_unique<TStatusLine>(*this);
  CreateMenus();
  ConnectHandlers();
  SetTabOrder();
  CollectBusySet();

  // Design size, centred on the desktop.
  resize(kClientWidth, MainMenu1->sizeHint().height() + kClientHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  ResizeMainForm();
  imageList_->sPanel1Resize();

  FormCreate();
  RestoreRemembered();
}

TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::ConnectHandlers() {
  connect(imageList_.get(), &TImageListPart::AddImageClicked, this, &TMainForm::sBitBtnAddImageClick);
  connect(imageList_.get(), &TImageListPart::AddFolderClicked, this, &TMainForm::sBitBtnAddFolderClick);
  connect(imageList_.get(), &TImageListPart::TutorialClicked, this, &TMainForm::sBitBtnTutorialClick);
  connect(imageList_.get(), &TImageListPart::HighlightChanged, this, &TMainForm::SelectImageFromList);
  connect(imageList_.get(), &TImageListPart::RowsRemoved, this, &TMainForm::ListRowsRemoved);
  connect(imageList_.get(), &TImageListPart::Cleared, this, &TMainForm::ListCleared);
  // After a move any highlighted row is previewed afresh.
  connect(imageList_.get(), &TImageListPart::RowsMoved, preview_.get(), &TPreviewPart::ForgetShownPath);
  connect(imageList_.get(), &TImageListPart::FilesDropped, this, &TMainForm::HandleDroppedFiles);

  connect(preview_.get(), &TPreviewPart::NextClicked, imageList_.get(), &TImageListPart::sBitBtnPreviewNextClick);
  connect(preview_.get(), &TPreviewPart::PreviousClicked, imageList_.get(),
          &TImageListPart::sBitBtnPreviewPrevClick);

  connect(document_.get(), &TDocumentPart::StartClicked, this, &TMainForm::sBitBtnStartClick);

  connect(statusLine_.get(), &TStatusLine::DonateClicked, this, &TMainForm::ImageDonateClick);
  connect(statusLine_.get(), &TStatusLine::WebpageClicked, this, &TMainForm::ClickWebpageFX);

  // The menu commands; those that repeat a button click that button, so both run
  // the same code.
  const auto click = [this](const char* button) {
    return [this, button] {
      if (auto* b = findChild<QAbstractButton*>(QString::fromLatin1(button))) {
        b->click();
      }
    };
  };
  connect(Addimage1, &QAction::triggered, this, click("sBitBtnAddImage"));
  connect(Addfolder1, &QAction::triggered, this, click("sBitBtnAddFolder"));
  connect(Startconversion1, &QAction::triggered, document_.get(), &TDocumentPart::ClickStart);
  connect(Exit, &QAction::triggered, this, &TMainForm::ExitClick);
  connect(Selectallimages1, &QAction::triggered, this, click("sButtonSelectAll"));
  connect(Deselectall1, &QAction::triggered, this, click("sButtonDeselectAll"));
  connect(InverseSelection1, &QAction::triggered, this, click("sButtonInverseSelection"));
  connect(Sortbyname1, &QAction::triggered, imageList_.get(), &TImageListPart::Sortbyname1Click);
  connect(Removeduplications1, &QAction::triggered, imageList_.get(), &TImageListPart::Removeduplications1Click);
  connect(Removeselected1, &QAction::triggered, this, click("sButtonRemove"));
  connect(Clearlist1, &QAction::triggered, this, click("sBitBtnClear"));
  connect(MenuItemShowgrid, &QAction::triggered, imageList_.get(), &TImageListPart::SetGridLines);
  connect(Playanimation1, &QAction::triggered, preview_.get(), &TPreviewPart::Playanimation1Click);
  connect(Pauseanimation1, &QAction::triggered, preview_.get(), &TPreviewPart::Pauseanimation1Click);
  connect(Loopanimation1, &QAction::triggered, preview_.get(), &TPreviewPart::Loopanimation1Click);
  connect(Website, &QAction::triggered, this, &TMainForm::WebsiteClick);
  connect(Videotutorial1, &QAction::triggered, this, &TMainForm::Videotutorial1Click);
  connect(Feedback1, &QAction::triggered, this, &TMainForm::Feedback1Click);
  connect(Donate1, &QAction::triggered, this, &TMainForm::Donate1Click);
  connect(About1, &QAction::triggered, this, &TMainForm::About1Click);
}

void TMainForm::SetTabOrder() {
  QWidget* previous = nullptr;
  for (const char* name : kTabOrder) {
    QWidget* control = findChild<QWidget*>(QString::fromLatin1(name));
    if (previous != nullptr && control != nullptr) {
      QWidget::setTabOrder(previous, control);
    }
    previous = control;
  }
}

void TMainForm::CollectBusySet() {
  busyMenus_ = {FileMenu, EditMenu, AnimationMenu, HelpMenu};
  for (const char* name : kBusyControls) {
    busyControls_.push_back(findChild<QWidget*>(QString::fromLatin1(name)));
  }
}

void TMainForm::EnableBusySet(bool enabled) {
  for (QMenu* menu : busyMenus_) {
    SetMenuEnabled(menu, enabled);
  }
  for (QWidget* control : busyControls_) {
    control->setEnabled(enabled);
  }
}

void TMainForm::EnterBusyState(TBusyKind kind) {
  EnableBusySet(false);
  statusLine_->EnterBusyState(kind);
  document_->EnterBusyState(kind);
}

void TMainForm::LeaveBusyState(TBusyKind kind) {
  EnableBusySet(true);
  statusLine_->LeaveBusyState(kind);
  document_->LeaveBusyState();
}

void TMainForm::OpenWithShell(const std::string& target) const {
  if (shellOpener_) {
    shellOpener_(target);
  } else {
    platform::OpenWithShell(target);
  }
}

int TMainForm::OuterWidth() const { return width() + kFrameAllowance; }

void TMainForm::SetOuterWidth(int outerWidth) { resize(outerWidth - kFrameAllowance, height()); }

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Lay the client out at the new size first: the rules read the panels' sizes.
  if (QLayout* l = layout()) {
    l->activate();
  }
  ResizeMainForm();
}

void TMainForm::ResizeMainForm() {
  if (!statusLine_ || !preview_) {
    return;  // still being built, or going
  }
  statusLine_->FollowWindowWidth(OuterWidth());
  FitNameLabel();
}

void TMainForm::FitNameLabel() { preview_->FitNameLabel(); }

void TMainForm::UpdatePreviewHint() {
  preview_->SetHint(imageList_->Model().Count() > 0 && imageList_->HighlightedRow() < 0 && !IsConverting());
}

void TMainForm::SelectImageFromList() {
  const int row = imageList_->HighlightedRow();
  if (row < 0) {
    return;  // a highlight went away; the preview stays as it is
  }
  preview_->Show(imageList_->Model().Row(row).File.Path);
}

void TMainForm::ListRowsRemoved(const std::vector<std::string>& paths) {
  const std::string& shown = preview_->ShownFile();
  if (!shown.empty() && std::find(paths.begin(), paths.end(), shown) != paths.end()) {
    preview_->ClearPreview();
  }
  UpdatePreviewHint();
}

void TMainForm::ListCleared() {
  preview_->ClearPreview();
  UpdatePreviewHint();
}

void TMainForm::ShowTutorialControls() {
  Videotutorial1->setVisible(true);
  imageList_->ShowTutorialButton();
}

}  // namespace tarnwell::ui
