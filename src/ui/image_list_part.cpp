#include "ui/image_list_part.h"

#include "ui/colorize.h"
#include "ui/control_factory.h"
#include "ui/image_list_model.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/dock_layout.h"
#include "ui/toolkit/fit_label.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/list_view.h"
#include "ui/toolkit/look.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/panel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include <utility>

namespace tarnwell::ui {

namespace {

// The tint of every second row, in per cent of the list's background.
constexpr std::uint8_t kAlternateRowPercent = 96;
// The counter stays this far from the left half's right edge; the Tutorial
// button this far.
constexpr int kListInfoMargin = 8;
constexpr int kTutorialMargin = 7;

// The local files and folders a drag carries, in its order.
QStringList LocalPaths(const QMimeData* data) {
  QStringList paths;
  if (data == nullptr || !data->hasUrls()) {
    return paths;
  }
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) {
      paths << url.toLocalFile();
    }
  }
  return paths;
}

// Takes drops of files and folders on the list's viewport, and keeps the list's
// own drag handling out of it. A drag is refused while the list is disabled or
// `accepting` says no.
class TListDropFilter final : public QObject {
 public:
  TListDropFilter(QObject* owner, const QWidget& list, std::function<bool()> accepting,
                  std::function<void(const QStringList&)> dropped)
      : QObject(owner), list_(list), accepting_(std::move(accepting)), dropped_(std::move(dropped)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (Takes(drag->mimeData())) {
          drag->acceptProposedAction();
        } else {
          drag->ignore();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!Takes(drop->mimeData())) {
          drop->ignore();
          return true;
        }
        drop->acceptProposedAction();
        dropped_(LocalPaths(drop->mimeData()));
        return true;
      }
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  bool Takes(const QMimeData* data) const {
    return list_.isEnabled() && accepting_() && !LocalPaths(data).isEmpty();
  }

  const QWidget& list_;
  std::function<bool()> accepting_;
  std::function<void(const QStringList&)> dropped_;
};

}  // namespace

TImageListPart::TImageListPart(QWidget* parent, const TIconList& small, QWidget& window)
    : window_(window), model_(std::make_unique<TImageListModel>()) {
  sPanel1 = new TPanel(parent, QStringLiteral("sPanel1"), QRect(0, 0, 420, 477), TBorder::Raised);
  sPanel1->setMinimumWidth(418);
  auto* dock = new TDockLayout(sPanel1, sPanel1->BorderWidth());

  // Button bar above the list.
  sPanel2 = new TPanel(sPanel1, QStringLiteral("sPanel2"), QRect(1, 1, 418, 30), TBorder::Raised);
  sBitBtnAddImage = MakeButton(sPanel2, "sBitBtnAddImage", {4, 3, 80, 25}, QStringLiteral("Add image"), small, 0);
  sBitBtnAddFolder = MakeButton(sPanel2, "sBitBtnAddFolder", {88, 3, 80, 25}, QStringLiteral("Add folder"), small, 1);
  sButtonRemove = MakeButton(sPanel2, "sButtonRemove", {172, 3, 74, 25}, QStringLiteral("Remove"), small, 8,
                             QStringLiteral("Remove selected items"));
  sBitBtnClear = MakeButton(sPanel2, "sBitBtnClear", {250, 3, 74, 25}, QStringLiteral("Clear"), small, 9,
                            QStringLiteral("Clear list"));
  sBitBtnTutorial = MakeButton(sPanel2, "sBitBtnTutorial", {332, 3, 74, 25}, QStringLiteral("Tutorial"), small, 16,
                               QStringLiteral("Play video tutorial"));
  sBitBtnTutorial->hide();  // shown by the update check when a tutorial exists

  // The image list: the rows as values, and the view that shows them.
  sListViewImages = new TListView(sPanel1, QStringLiteral("sListViewImages"), QRect(1, 31, 418, 415),
                                  {{230, 230, 0, Qt::AlignLeft},
                                   {50, 50, 50, Qt::AlignHCenter},
                                   {66, 66, 66, Qt::AlignHCenter},
                                   {50, 50, 50, Qt::AlignHCenter}});
  sListViewImages->setModel(model_.get());
  sListViewImages->setMinimumWidth(360);
  sListViewImages->setAccessibleName(QStringLiteral("Image list"));
  sListViewImages->setFont(MakeFont(TFace::MsSansSerif, 11));
  sListViewImages->SetGridLines(true);
  QPalette listPalette = sListViewImages->palette();
  listPalette.setColor(QPalette::Base, Qt::white);
  listPalette.setColor(QPalette::Text, Qt::black);
  sListViewImages->setPalette(listPalette);
  sListViewImages->SetOnCustomDrawItem(&TImageListPart::sListViewImagesCustomDrawItem);

  // Button bar below the list.
  sPanel8 = new TPanel(sPanel1, QStringLiteral("sPanel8"), QRect(1, 446, 418, 30), TBorder::Raised);
  sButtonSelectAll = MakeButton(sPanel8, "sButtonSelectAll", {4, 3, 90, 25}, QStringLiteral("Select all"), small, 14);
  sButtonDeselectAll =
      MakeButton(sPanel8, "sButtonDeselectAll", {98, 3, 90, 25}, QStringLiteral("Deselect all"), small, 15);
  sButtonInverseSelection = MakeButton(sPanel8, "sButtonInverseSelection", {192, 3, 90, 25},
                                       QStringLiteral("Inverse selection"), small, -1);
  sButtonMoveUp = MakeButton(sPanel8, "sButtonMoveUp", {294, 3, 28, 25}, QString(), small, 2,
                             QStringLiteral("Move up selected images"));
  sButtonMoveDown = MakeButton(sPanel8, "sButtonMoveDown", {326, 3, 28, 25}, QString(), small, 3,
                               QStringLiteral("Move down selected images"));

  sLabelListInfo = new QLabel(sPanel8);
  sLabelListInfo->setObjectName(QStringLiteral("sLabelListInfo"));
  sLabelListInfo->setFont(MakeFont(TFace::MsSansSerif, 11));
  sLabelListInfo->setToolTip(HintHtml(QStringLiteral("Selected / All images")));
  sLabelListInfo->setGeometry(0, 10, 0, 13);
  UpdateListInfo();  // "0 / 0", right-aligned

  // Stands in for the embedded browser that plays the tutorial: this toolkit
  // has none, so it is an empty, hidden area at the design's place.
  WebBrowserPlayer = new QWidget(sPanel1);
  WebBrowserPlayer->setObjectName(QStringLiteral("WebBrowserPlayer"));
  WebBrowserPlayer->setGeometry(28, 72, 393, 277);
  WebBrowserPlayer->hide();

  dock->AddDocked(sPanel2, TDock::Top);
  dock->AddDocked(sPanel8, TDock::Bottom);
  dock->AddDocked(sListViewImages, TDock::Client);

  connect(sPanel1, &TPanel::Resized, this, &TImageListPart::sPanel1Resize);
  connect(sBitBtnAddImage, &QPushButton::clicked, this, &TImageListPart::AddImageClicked);
  connect(sBitBtnAddFolder, &QPushButton::clicked, this, &TImageListPart::AddFolderClicked);
  connect(sButtonRemove, &QPushButton::clicked, this, &TImageListPart::sButtonRemoveClick);
  connect(sBitBtnClear, &QPushButton::clicked, this, &TImageListPart::sBitBtnClearClick);
  connect(sBitBtnTutorial, &QPushButton::clicked, this, &TImageListPart::TutorialClicked);
  connect(sButtonSelectAll, &QPushButton::clicked, this, &TImageListPart::sButtonSelectAllClick);
  connect(sButtonDeselectAll, &QPushButton::clicked, this, &TImageListPart::sButtonDeselectAllClick);
  connect(sButtonInverseSelection, &QPushButton::clicked, this, &TImageListPart::sButtonInverseSelectionClick);
  connect(sButtonMoveUp, &QPushButton::clicked, this, &TImageListPart::sButtonMoveUpClick);
  connect(sButtonMoveDown, &QPushButton::clicked, this, &TImageListPart::sButtonMoveDownClick);
  connect(model_.get(), &TImageListModel::Changed, this, &TImageListPart::UpdateListInfo);
  connect(sListViewImages, &TListView::HighlightChanged, this, &TImageListPart::HighlightChanged);
}

TImageListPart::~TImageListPart() {
  // The view outlives the rows it shows; it is told nothing more here.
  disconnect(sListViewImages, nullptr, this, nullptr);
  sListViewImages->setModel(nullptr);
}

int TImageListPart::HighlightedRow() const { return sListViewImages->HighlightedRow(); }

void TImageListPart::HighlightRow(int row) { sListViewImages->HighlightRow(row); }

void TImageListPart::sBitBtnPreviewNextClick() {
  const int rows = model_->Count();
  if (rows == 0) {
    return;
  }
  const int target = HighlightedRow() + 1;  // the first row when none is highlighted
  if (target < rows) {
    HighlightRow(target);
  }
}

void TImageListPart::sBitBtnPreviewPrevClick() {
  const int rows = model_->Count();
  if (rows == 0) {
    return;
  }
  const int highlighted = HighlightedRow();
  const int target = highlighted < 0 ? rows - 1 : highlighted - 1;
  if (target >= 0) {
    HighlightRow(target);
  }
}

void TImageListPart::UpdateListInfo() {
  // Runs after every batch of rows the loading job adds: counting must not walk the list.
  SetAutoSizeCaption(*sLabelListInfo,
                     QString::number(model_->TickedCount()) + QStringLiteral(" / ") + QString::number(model_->Count()));
  sLabelListInfo->move(sPanel1->width() - sLabelListInfo->width() - kListInfoMargin, sLabelListInfo->y());
}

void TImageListPart::sListViewImagesCustomDrawItem(int row, QColor& background) {
  if (row % 2 != 0) {
    background = ScaleColor(background, kAlternateRowPercent);
  }
}

void TImageListPart::sButtonSelectAllClick() { model_->TickEveryRow(TImageListModel::TTick::All); }

void TImageListPart::sButtonDeselectAllClick() { model_->TickEveryRow(TImageListModel::TTick::None); }

void TImageListPart::sButtonInverseSelectionClick() { model_->TickEveryRow(TImageListModel::TTick::Inverse); }

bool TImageListPart::ConfirmRemoval(const QString& question) {
  return model_->Count() > 0 &&
         ShowMessage(&window_, TMessageKind::Confirmation, TButtons::YesNo, question) == TAnswer::Yes;
}

void TImageListPart::sButtonRemoveClick() {
  // Asked even when no row is ticked.
  if (!ConfirmRemoval(QStringLiteral("Are you sure you want to\r\nremove selected items?"))) {
    return;
  }
  emit RowsRemoved(model_->RemoveTicked());
}

void TImageListPart::sBitBtnClearClick() {
  if (!ConfirmRemoval(QStringLiteral("Are you sure you want\r\nto remove the all items?"))) {
    return;
  }
  model_->Clear();
  emit Cleared();
}

void TImageListPart::Removeduplications1Click() {
  if (model_->Count() == 0) {
    return;
  }
  const int removed = model_->RemoveRepeats();
  ShowMessage(&window_, TMessageKind::Information, TButtons::Ok,
              removed == 0 ? QStringLiteral("There are no duplicates!") : QStringLiteral("Duplications removed!"));
}

void TImageListPart::Sortbyname1Click() { model_->SortByName(); }

void TImageListPart::sButtonMoveUpClick() {
  if (model_->MoveTicked(TImageListModel::TDirection::Up)) {
    sListViewImages->ClearHighlight();
    emit RowsMoved();
  }
}

void TImageListPart::sButtonMoveDownClick() {
  if (model_->MoveTicked(TImageListModel::TDirection::Down)) {
    sListViewImages->ClearHighlight();
    emit RowsMoved();
  }
}

void TImageListPart::SetGridLines(bool on) { sListViewImages->SetGridLines(on); }

void TImageListPart::sPanel1Resize() {
  sBitBtnTutorial->move(sPanel1->width() - sBitBtnTutorial->width() - kTutorialMargin, sBitBtnTutorial->y());
  sLabelListInfo->move(sPanel1->width() - sLabelListInfo->width() - kListInfoMargin, sLabelListInfo->y());
}

void TImageListPart::ShowTutorialButton() { sBitBtnTutorial->setVisible(true); }

void TImageListPart::MoveBrowserPlayerOutOfSight() { WebBrowserPlayer->move(WebBrowserPlayer->x(), 5000); }

void TImageListPart::InstallDropHandling(std::function<bool()> accepting) {
  QWidget* viewport = sListViewImages->viewport();
  viewport->setAcceptDrops(true);
  // The viewport owns the filter.
  const QPointer<TImageListPart> self(this);
  viewport->installEventFilter(new TListDropFilter(viewport, *sListViewImages, std::move(accepting),
                                                   [self](const QStringList& paths) {
                                                     if (self) {
                                                       emit self->FilesDropped(paths);
                                                     }
                                                   }));
}

}  // namespace tarnwell::ui
