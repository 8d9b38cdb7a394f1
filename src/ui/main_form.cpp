// TMainForm: the window as a whole — its client area with the two halves and the
// splitter, the parts and how they are wired to each other, the tab order and the
// busy states.
#include "ui/main_form.h"

#include "ui/check_for_new_version_process.h"
#include "ui/document_part.h"
#include "ui/image_list_model.h"
#include "ui/image_list_part.h"
#include "ui/main_form_private.h"
#include "ui/preview_part.h"
#include "ui/status_line.h"
#include "ui/widgets.h"

#include "imaging/image_library.h"
#include "platform/shell_open.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QScreen>
#include <QSpacerItem>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwell::ui {

namespace {

// The window's client area at its default size: the two halves and the splitter
// (477 pixels high), with the status line (24) below them.
constexpr QSize kDefaultClientSize(770, 501);
// The halves' widths at the default size, and the least the right one keeps.
constexpr int kLeftHalfWidth = 420;
constexpr int kRightHalfWidth = 346;
constexpr int kSplitterHandleWidth = 4;

}  // namespace

TMainForm::TMainForm(QWidget* parent, std::optional<TOnlineServer> onlineServer, const QString& rememberIn)
    : QMainWindow(parent), d_(std::make_unique<TMainFormPrivate>(*this, std::move(onlineServer), rememberIn)) {
  setObjectName(QStringLiteral("TMainForm"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  d_->Create();
}

TMainForm::~TMainForm() { d_->Destroy(); }

bool TMainForm::TerminationRequested() const { return d_->TerminationRequested(); }

void TMainForm::SetTerminationSignals(platform::TTerminationSignals* termination) {
  d_->SetTerminationSignals(termination);
}

void TMainForm::AddFilesAndFolders(const QStringList& paths) { d_->AddFilesAndFolders(paths); }

void TMainForm::StopConversionAndClose() { d_->StopConversionAndClose(); }

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  d_->RestoreSplitter();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!d_->MayClose()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

TMainFormPrivate::TMainFormPrivate(TMainForm& window, std::optional<TOnlineServer> onlineServer, QString rememberIn)
    : window_(window),
      addImageDialog_{QStringLiteral("Graphics Interchange Format (*.gif)"), QStringLiteral("*.gif"),
                      /*MultiSelect=*/true, /*MustExist=*/true, /*Folder=*/QString()},
      addFolderDialog_{/*StartAtDesktop=*/true, /*ShowRootButtons=*/true, /*Folder=*/QString()},
      // Made before the preview, whose image reads through it.
      imageLibrary_(std::make_unique<imaging::TImageLibrary>()),
      onlineServer_(std::move(onlineServer)),
      rememberIn_(std::move(rememberIn)) {}

TMainFormPrivate::~TMainFormPrivate() = default;

void TMainFormPrivate::CreateClientArea() {
  // The left half and the right half, the splitter between them. Widening the
  // window widens the right half; neither half goes below its least width.
  splitter_ = new QSplitter(Qt::Horizontal, &window_);
  splitter_->setObjectName(QStringLiteral("sSplitter1"));
  splitter_->setChildrenCollapsible(false);
  splitter_->setHandleWidth(kSplitterHandleWidth);
  window_.setCentralWidget(splitter_);

  imageList_ = std::make_unique<TImageListPart>(splitter_, window_);

  // The right half: the preview's title bar, then the preview above the
  // document's settings.
  QFrame* rightHalf = MakePanel(splitter_, "sPanel4");
  auto* rightColumn = new QVBoxLayout(rightHalf);
  rightColumn->setContentsMargins(1, 1, 1, 1);
  rightColumn->setSpacing(0);
  QFrame* previewAndSettings = MakePanel(rightHalf, "sPanel7");
  auto* settingsColumn = new QVBoxLayout(previewAndSettings);
  settingsColumn->setContentsMargins(1, 1, 1, 1);
  settingsColumn->setSpacing(0);
  preview_ = std::make_unique<TPreviewPart>(rightHalf, *imageLibrary_, window_);
  document_ = std::make_unique<TDocumentPart>(previewAndSettings);
  preview_->Area()->setParent(previewAndSettings);
  settingsColumn->addWidget(preview_->Area(), 1);
  settingsColumn->addWidget(document_->Panel());
  rightColumn->addWidget(preview_->TitleBar());
  rightColumn->addWidget(previewAndSettings, 1);

  // Never narrower than its least width, nor than its controls need in the
  // desktop's font: the layout asks for the wider of the two.
  rightColumn->addSpacerItem(new QSpacerItem(kRightHalfWidth - 2 * (1 + rightHalf->frameWidth()), 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
  splitter_->addWidget(imageList_->Panel());
  splitter_->addWidget(rightHalf);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({kLeftHalfWidth, kRightHalfWidth});
}

void TMainFormPrivate::Create() {
  CreateClientArea();
  statusLine_ = std::make_unique<TStatusLine>(window_);
  CreateMenus();
  ConnectHandlers();
  SetTabOrder();

  // The default size, centred on the desktop.
  window_.resize(kDefaultClientSize.width(), window_.menuBar()->sizeHint().height() + kDefaultClientSize.height());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(0, 0), window_.size());
    frame.moveCenter(screen->availableGeometry().center());
    window_.move(frame.topLeft());
  }

  RunStartUpSteps();
  RestoreRemembered();
}

void TMainFormPrivate::ConnectHandlers() {
  TImageListPart* list = imageList_.get();
  TPreviewPart* preview = preview_.get();
  connect(list, &TImageListPart::AddImageClicked, this, &TMainFormPrivate::OnAddImageClicked);
  connect(list, &TImageListPart::AddFolderClicked, this, &TMainFormPrivate::OnAddFolderClicked);
  connect(list, &TImageListPart::TutorialClicked, this, &TMainFormPrivate::OnTutorialClicked);
  connect(list, &TImageListPart::HighlightChanged, this, &TMainFormPrivate::OnHighlightChanged);
  connect(list, &TImageListPart::RowsRemoved, this, &TMainFormPrivate::OnRowsRemoved);
  connect(list, &TImageListPart::Cleared, this, &TMainFormPrivate::OnListCleared);
  // After a move any highlighted row is previewed afresh.
  connect(list, &TImageListPart::RowsMoved, preview, &TPreviewPart::ForgetShownPath);
  connect(list, &TImageListPart::FilesDropped, this, &TMainFormPrivate::AddFilesAndFolders);

  connect(preview, &TPreviewPart::NextClicked, list, &TImageListPart::HighlightNext);
  connect(preview, &TPreviewPart::PreviousClicked, list, &TImageListPart::HighlightPrevious);

  connect(document_.get(), &TDocumentPart::StartClicked, this, &TMainFormPrivate::OnStartClicked);

  connect(statusLine_.get(), &TStatusLine::DonateClicked, this, &TMainFormPrivate::OnDonateClicked);
  connect(statusLine_.get(), &TStatusLine::WebpageClicked, this, &TMainFormPrivate::OnWebsiteClicked);

  // The menu commands; those that repeat a button press that button, so both run
  // the same code.
  connect(addImageAction_, &QAction::triggered, list, &TImageListPart::ClickAddImage);
  connect(addFolderAction_, &QAction::triggered, list, &TImageListPart::ClickAddFolder);
  connect(startAction_, &QAction::triggered, document_.get(), &TDocumentPart::ClickStart);
  connect(exitAction_, &QAction::triggered, &window_, &QWidget::close);
  connect(selectAllAction_, &QAction::triggered, list, &TImageListPart::ClickSelectAll);
  connect(deselectAllAction_, &QAction::triggered, list, &TImageListPart::ClickDeselectAll);
  connect(inverseSelectionAction_, &QAction::triggered, list, &TImageListPart::ClickInverseSelection);
  connect(sortByNameAction_, &QAction::triggered, list, &TImageListPart::SortByName);
  connect(removeDuplicatesAction_, &QAction::triggered, list, &TImageListPart::RemoveDuplicates);
  connect(removeSelectedAction_, &QAction::triggered, list, &TImageListPart::ClickRemove);
  connect(clearListAction_, &QAction::triggered, list, &TImageListPart::ClickClear);
  connect(showGridAction_, &QAction::triggered, list, &TImageListPart::SetGridLines);
  connect(playAction_, &QAction::triggered, preview, &TPreviewPart::PlayFromMenu);
  connect(pauseAction_, &QAction::triggered, preview, &TPreviewPart::PauseFromMenu);
  connect(loopAction_, &QAction::triggered, preview, &TPreviewPart::SetLooping);
  connect(websiteAction_, &QAction::triggered, this, &TMainFormPrivate::OnWebsiteClicked);
  connect(tutorialAction_, &QAction::triggered, list, &TImageListPart::ClickTutorial);
  connect(feedbackAction_, &QAction::triggered, this, &TMainFormPrivate::OnFeedbackClicked);
  connect(donateAction_, &QAction::triggered, this, &TMainFormPrivate::OnDonateClicked);
  connect(aboutAction_, &QAction::triggered, this, &TMainFormPrivate::OnAboutClicked);
}

void TMainFormPrivate::SetTabOrder() {
  // The left half from top to bottom, then the right half: the preview's title,
  // the output and Start, the document's texts and choices; then the status line.
  // Hidden controls are passed over by the focus chain.
  std::vector<QWidget*> order = imageList_->TabOrder();
  for (const std::vector<QWidget*>& more : {preview_->TabOrder(), document_->TabOrder(), statusLine_->TabOrder()}) {
    order.insert(order.end(), more.begin(), more.end());
  }
  for (std::size_t i = 1; i < order.size(); ++i) {
    QWidget::setTabOrder(order[i - 1], order[i]);
  }
}

void TMainFormPrivate::EnterBusyState(TBusyKind kind) {
  for (QMenu* menu : {fileMenu_, editMenu_, animationMenu_, helpMenu_}) {
    SetMenuEnabled(menu, false);
  }
  for (const std::vector<QWidget*>& controls :
       {imageList_->BusyControls(), preview_->BusyControls(), document_->BusyControls()}) {
    for (QWidget* control : controls) {
      control->setEnabled(false);
    }
  }
  statusLine_->EnterBusyState(kind);
  document_->EnterBusyState(kind);
}

void TMainFormPrivate::LeaveBusyState(TBusyKind kind) {
  for (QMenu* menu : {fileMenu_, editMenu_, animationMenu_, helpMenu_}) {
    SetMenuEnabled(menu, true);
  }
  for (const std::vector<QWidget*>& controls :
       {imageList_->BusyControls(), preview_->BusyControls(), document_->BusyControls()}) {
    for (QWidget* control : controls) {
      control->setEnabled(true);
    }
  }
  statusLine_->LeaveBusyState(kind);
  document_->LeaveBusyState();
}

void TMainFormPrivate::OpenWithShell(const std::string& target) {
  if (shellOpener_) {
    shellOpener_(target);
  } else {
    platform::OpenWithShell(target);
  }
}

void TMainFormPrivate::UpdatePreviewHint() {
  preview_->SetHint(imageList_->Model().Count() > 0 && imageList_->HighlightedRow() < 0 && !IsConverting());
}

void TMainFormPrivate::OnHighlightChanged() {
  const int row = imageList_->HighlightedRow();
  if (row < 0) {
    return;  // a highlight went away; the preview stays as it is
  }
  preview_->Show(imageList_->Model().Row(row).File.Path);
}

void TMainFormPrivate::OnRowsRemoved(const std::vector<std::string>& paths) {
  const std::string& shown = preview_->ShownFile();
  if (!shown.empty() && std::find(paths.begin(), paths.end(), shown) != paths.end()) {
    preview_->ClearPreview();
  }
  UpdatePreviewHint();
}

void TMainFormPrivate::OnListCleared() {
  preview_->ClearPreview();
  UpdatePreviewHint();
}

void TMainFormPrivate::OnTutorialFound() {
  tutorialAction_->setVisible(true);
  imageList_->ShowTutorialButton();
}

void TMainFormPrivate::RestoreSplitter() {
  // Laid out at the window's width by now: the splitter keeps both halves at
  // their least widths within it.
  if (rememberedLeftWidth_) {
    const int left = *std::exchange(rememberedLeftWidth_, std::nullopt);
    const int total = splitter_->width() - splitter_->handleWidth();
    splitter_->setSizes({left, std::max(0, total - left)});
  }
}

}  // namespace tarnwell::ui
