#include "ui/image_list_part.h"

#include "ui/colorize.h"
#include "ui/image_list_model.h"
#include "ui/toolkit/look.h"
#include "ui/toolkit/message_box.h"
#include "ui/widgets.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace tarnwell::ui {

namespace {

// The tint of every second row, in per cent of the list's background.
constexpr std::uint8_t kAlternateRowPercent = 96;
// The least width of the left half, and of the list in it.
constexpr int kPanelMinimumWidth = 418;
// The left half's margin around its bars and its list.
constexpr int kPanelMargin = 1;
// How far the Tutorial button and the counter keep from the left half's right edge.
constexpr int kTutorialGap = 7;
constexpr int kCounterGap = 8;
constexpr int kListMinimumWidth = 360;

// The columns' widths and limits (0: no maximum), left to right, for captions
// that fit them.
constexpr std::array<TImageListPart::TColumnWidth, 4> kColumns = {{{230, 230, 0}, {50, 50, 50}, {66, 66, 66}, {50, 50, 50}}};
// Room beside a column's caption for the header's own margins.
constexpr int kCaptionPadding = 12;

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

// A bar of buttons above or below the list (in a half framed as the bar is),
// whose last control keeps `rightEdgeGap` pixels from the left half's right edge.
QFrame* MakeButtonBar(QWidget* parent, const char* name, int rightEdgeGap, QHBoxLayout*& row) {
  QFrame* bar = MakePanel(parent, name);
  row = new QHBoxLayout(bar);
  const int outside = kPanelMargin + 2 * bar->frameWidth();  // the half's frame and the bar's
  row->setContentsMargins(3, 2, rightEdgeGap - outside, 2);
  row->setSpacing(4);
  return bar;
}

}  // namespace

TImageListPart::TImageListPart(QWidget* parent, QWidget& window)
    : window_(window), model_(std::make_unique<TImageListModel>()), columns_(kColumns) {
  panel_ = MakePanel(parent, "sPanel1");
  auto* column = new QVBoxLayout(panel_);
  column->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
  column->setSpacing(0);

  // The commands above the list; Tutorial keeps to the right edge.
  QHBoxLayout* top = nullptr;
  QFrame* topBar = MakeButtonBar(panel_, "sPanel2", kTutorialGap, top);
  addImageButton_ = MakeButton(topBar, "sBitBtnAddImage", QStringLiteral("Add image"), Picture("add_image"));
  addFolderButton_ = MakeButton(topBar, "sBitBtnAddFolder", QStringLiteral("Add folder"), Picture("add_folder"));
  removeButton_ = MakeButton(topBar, "sButtonRemove", QStringLiteral("Remove"), Picture("remove"),
                             QStringLiteral("Remove selected items"));
  clearButton_ = MakeButton(topBar, "sBitBtnClear", QStringLiteral("Clear"), Picture("clear"), QStringLiteral("Clear list"));
  tutorialButton_ = MakeButton(topBar, "sBitBtnTutorial", QStringLiteral("Tutorial"), Picture("tutorial"),
                               QStringLiteral("Play video tutorial"));
  tutorialButton_->hide();  // shown by the update check when a tutorial exists
  for (QPushButton* button : {addImageButton_, addFolderButton_, removeButton_, clearButton_}) {
    top->addWidget(button);
  }
  top->addStretch(1);
  top->addWidget(tutorialButton_);

  // The image list: the rows as values, and the view that shows them.
  list_ = new QTableView(panel_);
  list_->setObjectName(QStringLiteral("sListViewImages"));
  list_->setAccessibleName(QStringLiteral("Image list"));
  list_->setModel(model_.get());
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setWordWrap(false);
  list_->setShowGrid(true);
  list_->setAlternatingRowColors(true);
  QPalette listPalette = list_->palette();
  listPalette.setColor(QPalette::Base, Qt::white);
  listPalette.setColor(QPalette::Text, Qt::black);
  listPalette.setColor(QPalette::AlternateBase, ScaleColor(Qt::white, kAlternateRowPercent));
  list_->setPalette(listPalette);
  QHeaderView* rows = list_->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(list_->fontMetrics().height() + 4);
  QHeaderView* header = list_->horizontalHeader();
  header->setSectionsClickable(false);
  header->setSectionsMovable(false);
  header->setHighlightSections(false);
  header->setStretchLastSection(false);
  header->setMinimumSectionSize(0);
  for (int i = 0; i < static_cast<int>(kColumns.size()); ++i) {
    TColumnWidth& c = columns_[static_cast<std::size_t>(i)];
    // A caption wider than its column in the desktop's font widens the column.
    const QString caption = model_->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    const int captionWidth = header->fontMetrics().horizontalAdvance(caption) + kCaptionPadding;
    if (c.Maximum != 0 && captionWidth > c.Maximum) {
      c.Minimum = std::max(c.Minimum, captionWidth);
      c.Maximum = captionWidth;
      c.Width = captionWidth;
    }
    header->setSectionResizeMode(i, c.Minimum == c.Maximum ? QHeaderView::Fixed : QHeaderView::Interactive);
    header->resizeSection(i, c.Width);
  }
  // Wide enough for every column beside a vertical scroll bar.
  int columnsWidth = 0;
  for (const TColumnWidth& c : columns_) {
    columnsWidth += c.Width;
  }
  list_->setMinimumWidth(std::max(kListMinimumWidth, columnsWidth + 2 * list_->frameWidth() +
                                                         list_->verticalScrollBar()->sizeHint().width()));
  connect(header, &QHeaderView::sectionResized, this,
          [this](int column, int, int width) { KeepColumnWithinLimits(column, width); });

  // The tick commands and the moves below the list, the counter at the right edge.
  QHBoxLayout* bottom = nullptr;
  QFrame* bottomBar = MakeButtonBar(panel_, "sPanel8", kCounterGap, bottom);
  selectAllButton_ = MakeButton(bottomBar, "sButtonSelectAll", QStringLiteral("Select all"), Picture("select_all"));
  deselectAllButton_ =
      MakeButton(bottomBar, "sButtonDeselectAll", QStringLiteral("Deselect all"), Picture("deselect_all"));
  inverseSelectionButton_ = MakeButton(bottomBar, "sButtonInverseSelection", QStringLiteral("Inverse selection"), {});
  moveUpButton_ = MakeButton(bottomBar, "sButtonMoveUp", QString(), Picture("move_up"),
                             QStringLiteral("Move up selected images"));
  moveDownButton_ = MakeButton(bottomBar, "sButtonMoveDown", QString(), Picture("move_down"),
                               QStringLiteral("Move down selected images"));
  listInfoLabel_ = MakeLabel(bottomBar, "sLabelListInfo");
  listInfoLabel_->setToolTip(HintHtml(QStringLiteral("Selected / All images")));
  for (QPushButton* button : {selectAllButton_, deselectAllButton_, inverseSelectionButton_}) {
    bottom->addWidget(button);
  }
  bottom->addSpacing(8);
  bottom->addWidget(moveUpButton_);
  bottom->addWidget(moveDownButton_);
  bottom->addStretch(1);
  bottom->addWidget(listInfoLabel_);
  UpdateListInfo();  // "0 / 0"

  column->addWidget(topBar);
  column->addWidget(list_, 1);
  column->addWidget(bottomBar);
  // Never narrower than its least width, nor than its buttons need in the
  // desktop's font: the layout asks for the wider of the two.
  column->addSpacerItem(new QSpacerItem(kPanelMinimumWidth - 2 * (kPanelMargin + panel_->frameWidth()), 0, QSizePolicy::Fixed, QSizePolicy::Fixed));

  connect(addImageButton_, &QPushButton::clicked, this, &TImageListPart::AddImageClicked);
  connect(addFolderButton_, &QPushButton::clicked, this, &TImageListPart::AddFolderClicked);
  connect(removeButton_, &QPushButton::clicked, this, &TImageListPart::OnRemoveClicked);
  connect(clearButton_, &QPushButton::clicked, this, &TImageListPart::OnClearClicked);
  connect(tutorialButton_, &QPushButton::clicked, this, &TImageListPart::TutorialClicked);
  connect(selectAllButton_, &QPushButton::clicked, this,
          [this] { model_->TickEveryRow(TImageListModel::TTick::All); });
  connect(deselectAllButton_, &QPushButton::clicked, this,
          [this] { model_->TickEveryRow(TImageListModel::TTick::None); });
  connect(inverseSelectionButton_, &QPushButton::clicked, this,
          [this] { model_->TickEveryRow(TImageListModel::TTick::Inverse); });
  connect(moveUpButton_, &QPushButton::clicked, this, &TImageListPart::OnMoveUpClicked);
  connect(moveDownButton_, &QPushButton::clicked, this, &TImageListPart::OnMoveDownClicked);
  connect(model_.get(), &TImageListModel::Changed, this, &TImageListPart::UpdateListInfo);
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TImageListPart::HighlightChanged);
}

TImageListPart::~TImageListPart() {
  // The view outlives the rows it shows; it is told nothing more here.
  disconnect(list_->selectionModel(), nullptr, this, nullptr);
  list_->setModel(nullptr);
}

int TImageListPart::HighlightedRow() const {
  const QModelIndexList rows = list_->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TImageListPart::HighlightRow(int row) {
  if (row < 0 || row >= model_->Count()) {
    return;
  }
  const QModelIndex index = model_->index(row, 0);
  list_->setCurrentIndex(index);
  list_->scrollTo(index);
}

void TImageListPart::HighlightNext() {
  const int rows = model_->Count();
  if (rows == 0) {
    return;
  }
  const int target = HighlightedRow() + 1;  // the first row when none is highlighted
  if (target < rows) {
    HighlightRow(target);
  }
}

void TImageListPart::HighlightPrevious() {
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
  listInfoLabel_->setText(QString::number(model_->TickedCount()) + QStringLiteral(" / ") +
                          QString::number(model_->Count()));
}

void TImageListPart::KeepColumnWithinLimits(int column, int width) {
  if (column < 0 || column >= static_cast<int>(kColumns.size())) {
    return;
  }
  const TColumnWidth& c = columns_[static_cast<std::size_t>(column)];
  int kept = std::max(width, c.Minimum);
  if (c.Maximum != 0) {
    kept = std::min(kept, c.Maximum);
  }
  if (kept != width) {
    list_->horizontalHeader()->resizeSection(column, kept);
  }
}

void TImageListPart::ClickAddImage() { addImageButton_->click(); }
void TImageListPart::ClickAddFolder() { addFolderButton_->click(); }
void TImageListPart::ClickTutorial() { tutorialButton_->click(); }
void TImageListPart::ClickSelectAll() { selectAllButton_->click(); }
void TImageListPart::ClickDeselectAll() { deselectAllButton_->click(); }
void TImageListPart::ClickInverseSelection() { inverseSelectionButton_->click(); }
void TImageListPart::ClickRemove() { removeButton_->click(); }
void TImageListPart::ClickClear() { clearButton_->click(); }
void TImageListPart::ClickMoveUp() { moveUpButton_->click(); }
void TImageListPart::ClickMoveDown() { moveDownButton_->click(); }

bool TImageListPart::ConfirmRemoval(const QString& question) {
  return model_->Count() > 0 &&
         ShowMessage(&window_, TMessageKind::Confirmation, TButtons::YesNo, question) == TAnswer::Yes;
}

void TImageListPart::OnRemoveClicked() {
  // Asked even when no row is ticked.
  if (!ConfirmRemoval(QStringLiteral("Are you sure you want to\r\nremove selected items?"))) {
    return;
  }
  emit RowsRemoved(model_->RemoveTicked());
}

void TImageListPart::OnClearClicked() {
  if (!ConfirmRemoval(QStringLiteral("Are you sure you want\r\nto remove the all items?"))) {
    return;
  }
  model_->Clear();
  emit Cleared();
}

void TImageListPart::RemoveDuplicates() {
  if (model_->Count() == 0) {
    return;
  }
  const int removed = model_->RemoveRepeats();
  ShowMessage(&window_, TMessageKind::Information, TButtons::Ok,
              removed == 0 ? QStringLiteral("There are no duplicates!") : QStringLiteral("Duplications removed!"));
}

void TImageListPart::SortByName() { model_->SortByName(); }

void TImageListPart::OnMoveUpClicked() {
  if (model_->MoveTicked(TImageListModel::TDirection::Up)) {
    list_->selectionModel()->clear();
    emit RowsMoved();
  }
}

void TImageListPart::OnMoveDownClicked() {
  if (model_->MoveTicked(TImageListModel::TDirection::Down)) {
    list_->selectionModel()->clear();
    emit RowsMoved();
  }
}

void TImageListPart::SetGridLines(bool on) { list_->setShowGrid(on); }

void TImageListPart::ShowTutorialButton() { tutorialButton_->setVisible(true); }

void TImageListPart::InstallDropHandling(std::function<bool()> accepting) {
  QWidget* viewport = list_->viewport();
  viewport->setAcceptDrops(true);
  // The viewport owns the filter.
  const QPointer<TImageListPart> self(this);
  viewport->installEventFilter(new TListDropFilter(viewport, *list_, std::move(accepting),
                                                   [self](const QStringList& paths) {
                                                     if (self) {
                                                       emit self->FilesDropped(paths);
                                                     }
                                                   }));
}

std::vector<QWidget*> TImageListPart::BusyControls() const {
  return {addImageButton_, addFolderButton_,  removeButton_,           clearButton_,
          tutorialButton_, moveUpButton_,     moveDownButton_,         list_,
          selectAllButton_, deselectAllButton_, inverseSelectionButton_};
}

std::vector<QWidget*> TImageListPart::TabOrder() const {
  return {addImageButton_,   addFolderButton_,       removeButton_, clearButton_,   tutorialButton_, list_,
          selectAllButton_, deselectAllButton_, inverseSelectionButton_, moveUpButton_, moveDownButton_};
}

}  // namespace tarnwell::ui
