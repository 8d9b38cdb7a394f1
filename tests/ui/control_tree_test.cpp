// The window's controls as built: names, kinds, captions, hints and start
// states; the list's settings; the menus; the fonts; the tab order; and the
// layout, checked by its relations at several sizes: nothing overlaps, nothing
// is cut off or squeezed below what it needs, every control lies where the
// arrangement puts it.
#include "form_fixture.h"

#include "ui/toolkit/buttons.h"
#include "ui/widgets.h"

#include "tarnwell/build_info.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>

#include <optional>

namespace {

using tarnwell::test_support::WaitForUi;

// One control of the window as it stands before any use. Caption left as {} is not checked at all;
// QString() requires an empty caption. Hint defaults to an empty tooltip, which is then required.
struct TControlCase {
  const char* Name;
  const char* Kind;  // a Qt class the control must be
  std::optional<QString> Caption;
  QString Hint;
  bool Hidden = false;
};

// Makes gtest name each case by the control's object name.
void PrintTo(const TControlCase& c, std::ostream* os) { *os << c.Name; }

// The text a control shows, taken by its kind: a button's text, a label's text, a group box's
// title or an edit's contents. Every other kind yields an empty string, so a case may only give a
// Caption for these four kinds.
QString CaptionOf(const QWidget* w) {
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (const auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  return {};
}

// Whether two icons show the same picture at `size`.
bool SamePicture(const QIcon& a, const QIcon& b, QSize size = QSize(16, 16)) {
  // A null `a` never matches, so two icons that both lack a picture do not count as the same. The
  // pictures are compared as images rendered at `size`.
  return !a.isNull() && a.pixmap(size).toImage() == b.pixmap(size).toImage();
}

// The parametrised ControlTree test reads this table, and so does EachNameIsOneControl. Rows with
// Hidden set are the controls that start explicitly hidden: Tutorial, the preview's image widgets,
// play and pause, and the job's status labels.
const TControlCase kControls[] = {
    // The two halves and the splitter between them
    {"sPanel1", "QFrame", {}, {}},
    {"sSplitter1", "QSplitter", {}, {}},
    {"sPanel4", "QFrame", {}, {}},
    // Left half
    {"sPanel2", "QFrame", {}, {}},
    {"sBitBtnAddImage", "QPushButton", QStringLiteral("Add image"), {}},
    {"sBitBtnAddFolder", "QPushButton", QStringLiteral("Add folder"), {}},
    {"sButtonRemove", "QPushButton", QStringLiteral("Remove"), QStringLiteral("Remove selected items")},
    {"sBitBtnClear", "QPushButton", QStringLiteral("Clear"), QStringLiteral("Clear list")},
    {"sBitBtnTutorial", "QPushButton", QStringLiteral("Tutorial"), QStringLiteral("Play video tutorial"), true},
    {"sListViewImages", "QTableView", {}, {}},
    {"sPanel8", "QFrame", {}, {}},
    {"sButtonSelectAll", "QPushButton", QStringLiteral("Select all"), {}},
    {"sButtonDeselectAll", "QPushButton", QStringLiteral("Deselect all"), {}},
    {"sButtonInverseSelection", "QPushButton", QStringLiteral("Inverse selection"), {}},
    {"sButtonMoveUp", "QPushButton", QString(), QStringLiteral("Move up selected images")},
    {"sButtonMoveDown", "QPushButton", QString(), QStringLiteral("Move down selected images")},
    {"sLabelListInfo", "QLabel", QStringLiteral("0 / 0"), QStringLiteral("Selected / All images")},
    // Right half
    {"sPanel5", "QFrame", {}, {}},
    {"sCheckBoxShowPreviewDuringConversion", "QCheckBox", QString(), QStringLiteral("Show previews during the conversion")},
    {"sLabelName", "QLabel", QStringLiteral("Preview Image"), {}},
    {"sBitBtnPreviewPrev", "QPushButton", QString(), QStringLiteral("Previous image")},
    {"sBitBtnPreviewNext", "QPushButton", QString(), QStringLiteral("Next image")},
    {"sPanel7", "QFrame", {}, {}},
    {"sPanelPreviewImage", "QFrame", {}, {}},
    {"sPanelContent", "QFrame", {}, {}},
    // The hint is only shown once the list has rows.
    {"sLabelHint", "QLabel", QString(), {}},
    {"tImage32Preview", "QWidget", {}, {}, true},
    {"ImageAnimatedGIF", "QWidget", {}, {}, true},
    {"sPanel10", "QFrame", {}, {}},
    {"sLabelScale", "QLabel", QString(), {}},
    {"sLabelProperties", "QLabel", QString(), {}},
    {"ImagePlayAnim2", "QToolButton", {}, QStringLiteral("Play animation"), true},
    {"ImagePauseAnim2", "QToolButton", {}, QStringLiteral("Pause animation"), true},
    {"sPanel6", "QFrame", {}, {}},
    {"sGroupBox5", "QGroupBox", QStringLiteral("PDF Properties"), {}},
    {"sGroupBox4", "QGroupBox", QStringLiteral("Output PDF"), {}},
    {"ImageClearOutput", "QToolButton", {}, QStringLiteral("Clear output PDF")},
    {"sFilenameEditOutput", "QLineEdit", QString(), {}},
    {"sSpeedButtonOpenPDF", "QToolButton", {}, QStringLiteral("Open PDF after conversion<br>Status: <b>on</b>")},
    {"sBitBtnStart", "QPushButton", QStringLiteral("Start"), {}},
    {"sLabelTitle", "QLabel", QStringLiteral("Title:"), {}},
    {"sLabel1", "QLabel", QStringLiteral("Author:"), {}},
    {"sLabelSubject", "QLabel", QStringLiteral("Subject:"), {}},
    {"sLabelKeywords", "QLabel", QStringLiteral("Keywords:"), {}},
    {"sEditTextTitle", "QLineEdit", QString(), {}},
    {"sEditAuthor", "QLineEdit", QString(), {}},
    {"sEditSubject", "QLineEdit", QString(), {}},
    {"sEditKeywords", "QLineEdit", QString(), {}},
    {"sCheckBoxThumbnails", "QCheckBox", QStringLiteral("Thumbnails"), QStringLiteral("Show thumbnails when PDF opened")},
    {"sCheckBoxFramesAsShown", "QCheckBox", QStringLiteral("Frames as shown"),
     QStringLiteral("<qt>Every page at the animation's full size, the frame drawn as a GIF viewer shows it</qt>")},
    {"sCheckBoxKeepPalette", "QCheckBox", QStringLiteral("Keep palette (smaller file)"),
     QStringLiteral("<qt>Pages of up to 256 colours keep their palette: the same pixels in a smaller file</qt>")},
    // Status bar
    {"sStatusBar1", "QStatusBar", {}, {}},
    {"ImageDonate", "QToolButton", {}, QStringLiteral("Donation")},
    {"sGaugeProcess", "QProgressBar", {}, {}},
    {"sLabelFXProcessing", "QLabel", QStringLiteral("Processing:"), {}, true},
    {"sLabelFXCurrentImage", "QLabel", QString(), {}, true},
    {"sLabelFXWebpage", "QToolButton", QString::fromLatin1(tarnwell::MakerWebHost), {}},
};

// Adds the kControls rows as parameters to MainFormTest's window.
class ControlTree : public MainFormTest, public ::testing::WithParamInterface<TControlCase> {};

TEST_P(ControlTree, ControlHasItsKindCaptionHintAndStartState) {
  const TControlCase& c = GetParam();
  // findChild searches the whole widget tree by object name, so a control may sit at any depth.
  const auto* w = Form->findChild<QWidget*>(QString::fromLatin1(c.Name));
  ASSERT_NE(w, nullptr) << "no control named " << c.Name;
  // inherits() also accepts subclasses of the named Qt class. The failure message shows the class
  // the control actually has.
  EXPECT_TRUE(w->inherits(c.Kind)) << w->metaObject()->className();
  if (c.Caption) {
    EXPECT_EQ(CaptionOf(w), *c.Caption);
  }
  // The tooltip must match exactly, including any rich-text markup.
  EXPECT_EQ(w->toolTip(), c.Hint);
  // isHidden reports an explicit hide, so it does not depend on whether the window itself is on
  // screen yet.
  EXPECT_EQ(w->isHidden(), c.Hidden);
  EXPECT_TRUE(w->isEnabled());
}

// Each test is named after its control, for example MainForm/ControlTree.sBitBtnStart.
INSTANTIATE_TEST_SUITE_P(MainForm, ControlTree, ::testing::ValuesIn(kControls),
                         [](const auto& info) { return std::string(info.param.Name); });

// Each name is one control of the window, whichever part built it.
TEST_F(MainFormTest, EachNameIsOneControl) {
  // Counting every match by name catches a second widget that reuses a name, which findChild alone
  // would hide.
  for (const TControlCase& c : kControls) {
    EXPECT_EQ(Form->findChildren<QWidget*>(QString::fromLatin1(c.Name)).size(), 1) << c.Name;
  }
  // The menu bar is not in kControls, so it is counted separately.
  EXPECT_EQ(Form->findChildren<QMenuBar*>(QStringLiteral("MainMenu1")).size(), 1);
  // The fixture's accessors must return the same objects that QMainWindow holds in its status bar,
  // menu bar and central slots.
  EXPECT_EQ(Form->statusBar(), sStatusBar1());
  EXPECT_EQ(Form->menuBar(), MainMenu1());
  EXPECT_EQ(Form->centralWidget(), sSplitter1());
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Tarnwell"));
}

// These start states are not covered by kControls: check marks, icons, limits and cursors.
TEST_F(MainFormTest, StartStatesOfTheOtherControls) {
  EXPECT_TRUE(sCheckBoxShowPreviewDuringConversion()->isChecked());
  EXPECT_FALSE(sCheckBoxThumbnails()->isChecked());
  EXPECT_FALSE(sCheckBoxThumbnails()->ShowFocus());
  EXPECT_FALSE(sCheckBoxFramesAsShown()->isChecked());
  EXPECT_FALSE(sCheckBoxKeepPalette()->isChecked());
  EXPECT_FALSE(sBitBtnStart()->ShowFocus());
  EXPECT_TRUE(SamePicture(sBitBtnStart()->icon(), tarnwell::ui::Picture("start"), QSize(24, 24)));
  EXPECT_EQ(sBitBtnStart()->iconSize(), QSize(24, 24));
  EXPECT_TRUE(sSpeedButtonOpenPDF()->isCheckable());
  EXPECT_TRUE(sSpeedButtonOpenPDF()->isChecked());
  EXPECT_TRUE(SamePicture(sSpeedButtonOpenPDF()->icon(), tarnwell::ui::Picture("open_pdf")));
  EXPECT_TRUE(sFilenameEditOutput()->isReadOnly());
  // QLineEdit's default limit of 32767 satisfies this bound. A lower setting would cut long paths.
  EXPECT_GE(sFilenameEditOutput()->maxLength(), 4096);  // a whole path, never cut short
  EXPECT_EQ(sGaugeProcess()->minimum(), 0);
  EXPECT_EQ(sGaugeProcess()->maximum(), 100);
  EXPECT_EQ(sGaugeProcess()->value(), 0);
  EXPECT_FALSE(sGaugeProcess()->isTextVisible());
  // text() returns the formatted percentage even though the text is not drawn.
  EXPECT_EQ(sGaugeProcess()->text(), QStringLiteral("0%"));
  // These lower bounds match the half widths that the Layout tests require at every size.
  EXPECT_GE(sPanel1()->minimumSizeHint().width(), 418);
  EXPECT_GE(sPanel4()->minimumSizeHint().width(), 346);
  EXPECT_EQ(sPanelPreviewImage()->minimumHeight(), 120);
  // Dragging the splitter can never shrink either half to nothing.
  EXPECT_FALSE(sSplitter1()->childrenCollapsible());
  // The casts give the braced list a single element type, QWidget*, so the range-for can loop over
  // it.
  for (QWidget* w : {static_cast<QWidget*>(ImageDonate()), static_cast<QWidget*>(sLabelFXWebpage()),
                     static_cast<QWidget*>(ImagePlayAnim2()), static_cast<QWidget*>(ImageClearOutput())}) {
    EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor) << w->objectName().toStdString();
  }
}

// Each button's picture is compared at the default 16 x 16.
TEST_F(MainFormTest, ButtonsCarryTheirPictures) {
  const struct {
    QAbstractButton* Button;
    const char* Picture;
  } pictures[] = {{sBitBtnAddImage(), "add_image"},   {sBitBtnAddFolder(), "add_folder"},
                  {sButtonMoveUp(), "move_up"},       {sButtonMoveDown(), "move_down"},
                  {sBitBtnPreviewPrev(), "previous"}, {sBitBtnPreviewNext(), "next"},
                  {sButtonRemove(), "remove"},        {sBitBtnClear(), "clear"},
                  {sButtonSelectAll(), "select_all"}, {sButtonDeselectAll(), "deselect_all"},
                  {sBitBtnTutorial(), "tutorial"},    {ImageClearOutput(), "clear_output"}};
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.Button->objectName().toStdString());
    EXPECT_TRUE(SamePicture(p.Button->icon(), tarnwell::ui::Picture(p.Picture)));
  }
  // Inverse selection has no picture, just like its menu item.
  EXPECT_TRUE(sButtonInverseSelection()->icon().isNull());
  // The donate picture is checked at its non-square 42 x 16.
  EXPECT_TRUE(SamePicture(ImageDonate()->icon(), tarnwell::ui::Picture("donate"), QSize(42, 16)));
  EXPECT_TRUE(SamePicture(ImagePlayAnim2()->icon(), tarnwell::ui::Picture("play"), QSize(12, 12)));
}

// The play and pause icons show their hover pictures while the mouse is over
// them: each icon carries both, the hover one as its Active picture.
TEST_F(MainFormTest, PlayAndPauseCarryTheirHoverPictures) {
  // Each entry pairs an icon button with its normal and hover picture names.
  const struct {
    QToolButton* Icon;
    const char* Normal;
    const char* Hover;
  } icons[] = {{ImagePlayAnim2(), "play", "play_hot"}, {ImagePauseAnim2(), "pause", "pause_hot"}};
  for (const auto& i : icons) {
    SCOPED_TRACE(i.Normal);
    EXPECT_TRUE(i.Icon->autoRaise());  // the style draws the Active picture under the mouse
    // Asking for the pixmap in each QIcon mode reads the picture stored for that mode.
    const QImage normal = i.Icon->icon().pixmap(QSize(12, 12), QIcon::Normal).toImage();
    const QImage hover = i.Icon->icon().pixmap(QSize(12, 12), QIcon::Active).toImage();
    EXPECT_EQ(normal, tarnwell::ui::Picture(i.Normal).pixmap(QSize(12, 12)).toImage());
    EXPECT_EQ(hover, tarnwell::ui::Picture(i.Hover).pixmap(QSize(12, 12)).toImage());
    // Without this check, two identical pictures would pass the hover test without showing any
    // change under the mouse.
    EXPECT_NE(normal, hover);
  }
}

// The document-field rows are listed in their top-to-bottom order.
TEST_F(MainFormTest, LabelsOfTheDocumentFieldsEndFivePixelsLeftOfTheirEditsOnTheirRow) {
  const struct {
    QLabel* Label;
    QLineEdit* Edit;
  } rows[] = {{sLabelTitle(), sEditTextTitle()},
              {sLabel1(), sEditAuthor()},
              {sLabelSubject(), sEditSubject()},
              {sLabelKeywords(), sEditKeywords()}};
  // Holds the previous row's label, so each row can be checked to lie below the one before.
  const QLabel* previous = nullptr;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Label->objectName().toStdString());
    // geometry().right() is the label's last pixel, so right() + 1 is the first pixel past it. For
    // example, a label ending at 99 and an edit at x 105 leave a gap of five pixels.
    EXPECT_EQ(r.Label->geometry().right() + 1, r.Edit->x() - 5);
    EXPECT_TRUE(r.Label->alignment() & Qt::AlignRight);
    // The buddy link makes the label's shortcut letter move focus into its edit.
    EXPECT_EQ(r.Label->buddy(), r.Edit);
    // The centres may differ by one pixel, since odd heights round differently.
    EXPECT_LE(std::abs(r.Label->geometry().center().y() - r.Edit->geometry().center().y()), 1);
    if (previous != nullptr) {
      EXPECT_GT(r.Label->y(), previous->geometry().bottom());  // top to bottom
    }
    previous = r.Label;
  }
  // Title, Author and Subject are as wide as each other; Keywords leaves room for
  // Thumbnails on its row.
  EXPECT_EQ(sEditAuthor()->width(), sEditTextTitle()->width());
  // Subject matches Title as well, which makes all three widths equal.
  EXPECT_EQ(sEditSubject()->width(), sEditTextTitle()->width());
  // Keywords is narrower, and Thumbnails starts past its right edge on the same line.
  EXPECT_LT(sEditKeywords()->width(), sEditTextTitle()->width());
  EXPECT_GT(sCheckBoxThumbnails()->x(), sEditKeywords()->geometry().right());
  EXPECT_LE(std::abs(sCheckBoxThumbnails()->geometry().center().y() - sEditKeywords()->geometry().center().y()), 1);
}

// The output choices have a row of their own, below Keywords and Thumbnails and
// beginning at the labels' left edge.
TEST_F(MainFormTest, OutputChoicesHaveARowOfTheirOwn) {
  // The two output check boxes sit inside PDF Properties.
  const QRect asShown = sCheckBoxFramesAsShown()->geometry();
  const QRect palette = sCheckBoxKeepPalette()->geometry();
  EXPECT_EQ(sCheckBoxFramesAsShown()->parentWidget(), sGroupBox5());
  EXPECT_EQ(sCheckBoxKeepPalette()->parentWidget(), sGroupBox5());
  // The row must start below the lower of Thumbnails and the Keywords edit, because both share the
  // row above.
  EXPECT_GT(asShown.top(), std::max(sCheckBoxThumbnails()->geometry().bottom(), sEditKeywords()->geometry().bottom()));
  // The row starts at the labels' left edge, as Keywords does.
  EXPECT_EQ(asShown.left(), sLabelKeywords()->x());
  EXPECT_EQ(palette.top(), asShown.top());
  EXPECT_GT(palette.left(), asShown.right());
  // The same font as Thumbnails, so the settings read as one group.
  EXPECT_EQ(sCheckBoxFramesAsShown()->font(), sCheckBoxThumbnails()->font());
}

// Builds two rows so that the per-cell data can be read back from the model.
TEST_F(MainFormTest, ImageListIsAReportWithFourColumnsAndCheckBoxes) {
  QTableView* list = sListViewImages();
  ASSERT_EQ(list->model()->columnCount(), 4);
  const struct {
    const char* Caption;
    int Width;
    Qt::Alignment Alignment;
  } columns[] = {{"Image", 230, Qt::AlignLeft}, {"Images", 50, Qt::AlignHCenter},
                 {"Dimensions", 66, Qt::AlignHCenter}, {"File size", 50, Qt::AlignHCenter}};

  std::vector<tarnwell::ui::TImageRow> rows;
  // Row 0 carries every field, so its Dimensions cell reads "10 x 20" from its 10 and 20. Row 1
  // gives only a path.
  rows.push_back(tarnwell::ui::MakeRow(QStringLiteral("C:\\gifs\\a.gif"), true, 3, 10, 20, 1024));
  rows.push_back(tarnwell::ui::MakeRow(QStringLiteral("C:\\gifs\\b.gif")));
  Inside().ImageList().Model().Append(std::move(rows));
  int total = 0;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const QString caption = QString::fromLatin1(columns[i].Caption);
    EXPECT_EQ(list->model()->headerData(i, Qt::Horizontal).toString(), caption);
    // At least its width, and wide enough for its caption in the desktop's font.
    EXPECT_GE(list->horizontalHeader()->sectionSize(i), columns[i].Width);
    EXPECT_GE(list->horizontalHeader()->sectionSize(i), list->horizontalHeader()->fontMetrics().horizontalAdvance(caption));
    // The alignment role is checked bitwise, so extra vertical flags in the role still pass.
    const auto alignment = Qt::Alignment(list->model()->index(0, i).data(Qt::TextAlignmentRole).toInt());
    EXPECT_TRUE(alignment & columns[i].Alignment);
    total += list->horizontalHeader()->sectionSize(i);
  }
  // The four columns together must fit the viewport, so no sideways scrolling is needed at the
  // start.
  EXPECT_LE(total, list->viewport()->width()) << "every column in view";
  EXPECT_FALSE(list->horizontalHeader()->sectionsClickable());
  EXPECT_TRUE(list->verticalHeader()->isHidden());
  EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_TRUE(list->showGrid());
  EXPECT_GE(list->minimumWidth(), 360);
  EXPECT_EQ(list->palette().color(QPalette::Base), QColor(Qt::white));
  // Every second row tinted: 96 per cent of the white background.
  EXPECT_TRUE(list->alternatingRowColors());
  // 255 * 0.96 = 244.8, which rounds to 245 on each channel.
  EXPECT_EQ(list->palette().color(QPalette::AlternateBase), QColor(245, 245, 245));

  const QModelIndex row = list->model()->index(0, 0);
  // Row 0 starts ticked; its check box is user-checkable but its text cannot be edited.
  EXPECT_EQ(row.data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_TRUE(row.flags() & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(row.flags() & Qt::ItemIsEditable);
  EXPECT_EQ(list->model()->index(0, 2).data().toString(), QStringLiteral("10 x 20"));

  // At most one highlighted row.
  Inside().ImageList().HighlightRow(0);
  // Highlighting row 1 drops row 0, because the list allows single selection only.
  Inside().ImageList().HighlightRow(1);
  EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
}

// The start widths of Dimensions and File size are read first, because they depend on the font.
TEST_F(MainFormTest, ColumnWidthsStayWithinTheirLimits) {
  QHeaderView* header = sListViewImages()->horizontalHeader();
  const int dimensions = header->sectionSize(2);
  const int size = header->sectionSize(3);
  header->resizeSection(0, 100);  // below the minimum of 230
  EXPECT_EQ(header->sectionSize(0), 230);
  header->resizeSection(0, 400);  // no maximum
  EXPECT_EQ(header->sectionSize(0), 400);
  // The Dimensions column keeps its width when asked for 30 pixels more.
  header->resizeSection(2, dimensions + 30);  // fixed
  EXPECT_EQ(header->sectionSize(2), dimensions);
  // File size likewise keeps its width when asked for only 10 pixels.
  header->resizeSection(3, 10);
  EXPECT_EQ(header->sectionSize(3), size);
  EXPECT_EQ(header->sectionResizeMode(2), QHeaderView::Fixed);
}

// The controls use the desktop's font; the captions that stand out are bold or
// larger, the preview's small print smaller.
TEST_F(MainFormTest, FontsFollowTheDesktop) {
  // Each control's font is judged against the application font, which is the desktop's.
  const QFont desktop = QApplication::font();
  const struct {
    QWidget* Control;
    int Size;  // -1 smaller, 0 the desktop's, 1 larger
    bool Bold;
  } fonts[] = {{sListViewImages(), 0, false},    {sLabelName(), 0, false},
               {sLabelScale(), -1, false},        {sLabelProperties(), -1, false},
               {sBitBtnStart(), 1, true},         {sGroupBox5(), 0, true},
               {sGroupBox4(), 0, true},           {sEditTextTitle(), 0, false},
               {sLabelFXProcessing(), 0, true},   {sLabelFXCurrentImage(), 0, false},
               {sLabelFXWebpage(), 0, true},      {sBitBtnAddImage(), 0, false},
               {sCheckBoxThumbnails(), 0, false}, {sLabelTitle(), 0, false}};
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.Control->objectName().toStdString());
    const QFont font = f.Control->font();
    EXPECT_EQ(font.family(), desktop.family());
    // The ratio of point sizes: below 1 means smaller, above 1 larger, and exactly 1 means the
    // same size.
    const double ratio = font.pointSizeF() / desktop.pointSizeF();
    // Maps Size to its test: -1 requires a ratio below 1, 1 a ratio above 1, and 0 a ratio of
    // exactly 1.
    EXPECT_TRUE(f.Size < 0 ? ratio < 1 : f.Size > 0 ? ratio > 1 : ratio == 1) << ratio;
    EXPECT_EQ(font.bold(), f.Bold);
  }
}

// Each menu item's caption, shortcut, whether it has a picture and whether it can be ticked. An
// empty shortcut means the item has none.
TEST_F(MainFormTest, MenusHaveTheirItemsShortcutsAndStates) {
  const struct {
    QAction* Item;
    const char* Caption;
    QKeySequence Shortcut;
    bool HasPicture;
    bool Checkable;
  } items[] = {
      {Addimage1(), "Add image", QKeySequence(QStringLiteral("Ctrl+A")), true, false},
      {Addfolder1(), "Add folder", QKeySequence(QStringLiteral("Ctrl+F")), true, false},
      {Startconversion1(), "Start conversion", {}, true, false},
      {Exit(), "Exit", QKeySequence(QStringLiteral("Ctrl+W")), true, false},
      {Selectallimages1(), "Select all", {}, true, false},
      {Deselectall1(), "Deselect all", {}, true, false},
      {InverseSelection1(), "Inverse selection", {}, false, false},
      {Sortbyname1(), "Sort by name", {}, false, false},
      {Removeduplications1(), "Remove duplications", {}, false, false},
      {Removeselected1(), "Remove selected", {}, true, false},
      {Clearlist1(), "Clear list", {}, true, false},
      {MenuItemShowgrid(), "Show grid", QKeySequence(QStringLiteral("Ctrl+G")), false, true},
      {Playanimation1(), "Play animation", QKeySequence(QStringLiteral("Ctrl+P")), true, false},
      {Pauseanimation1(), "Pause animation", QKeySequence(QStringLiteral("Ctrl+U")), true, false},
      {Loopanimation1(), "Loop animation", {}, false, true},
      {Website(), "Website", {}, true, false},
      {Videotutorial1(), "Video tutorial", {}, true, false},
      {Feedback1(), "Feedback", {}, true, false},
      {Donate1(), "Donate", QKeySequence(QStringLiteral("Ctrl+D")), true, false},
      {About1(), "About", QKeySequence(QStringLiteral("Ctrl+B")), true, false},
  };
  for (const auto& i : items) {
    SCOPED_TRACE(i.Caption);
    EXPECT_EQ(i.Item->text(), QString::fromLatin1(i.Caption));
    EXPECT_EQ(i.Item->shortcut(), i.Shortcut);
    // HasPicture must match exactly; an icon on an item marked false fails too.
    EXPECT_EQ(!i.Item->icon().isNull(), i.HasPicture);
    EXPECT_EQ(i.Item->isCheckable(), i.Checkable);
    // Show grid and Loop animation, the two checkable items, both start ticked.
    if (i.Checkable) {
      EXPECT_TRUE(i.Item->isChecked());
    }
    // Every item is visible except Video tutorial, which is hidden like the Tutorial button.
    EXPECT_EQ(i.Item->isVisible(), i.Item != Videotutorial1());
  }
  // The commands of each menu in their order; "-" is a separator.
  const struct {
    QMenu* Menu;
    const char* Caption;
    QStringList Names;
  } menus[] = {
      {FileMenu(), "File", {"Addimage1", "Addfolder1", "-", "Startconversion1", "-", "Exit"}},
      {EditMenu(), "Edit", {"Selectallimages1", "Deselectall1", "InverseSelection1", "-", "Sortbyname1",
                            "Removeduplications1", "Removeselected1", "Clearlist1", "-", "MenuItemShowgrid"}},
      {AnimationMenu(), "Animation", {"Playanimation1", "Pauseanimation1", "-", "Loopanimation1"}},
      {HelpMenu(), "Help", {"Website", "Videotutorial1", "Feedback1", "-", "Donate1", "-", "About1"}},
  };
  // Exactly four top-level menus, in the order File, Edit, Animation, Help.
  ASSERT_EQ(MainMenu1()->actions().size(), 4);
  for (int m = 0; m < 4; ++m) {
    SCOPED_TRACE(menus[m].Caption);
    // The menu bar's actions must be the menus' own actions, in the same order.
    EXPECT_EQ(MainMenu1()->actions()[m], menus[m].Menu->menuAction());
    // Shown without the "&" that marks the letter Alt opens it with: its first.
    EXPECT_EQ(menus[m].Menu->title(), QLatin1Char('&') + QString::fromLatin1(menus[m].Caption));
    QStringList names;
    for (const QAction* a : menus[m].Menu->actions()) {
      // Separators become "-", so each menu's contents compare directly with Names.
      names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    }
    EXPECT_EQ(names, menus[m].Names);
  }
}

// Each of these menu commands must emit its button's clicked signal exactly once.
TEST_F(MainFormTest, MenuCommandsThatRepeatAButtonClickIt) {
  const struct {
    QAction* Item;
    QAbstractButton* Button;
  } pairs[] = {{Addimage1(), sBitBtnAddImage()},           {Addfolder1(), sBitBtnAddFolder()},
               {Startconversion1(), sBitBtnStart()},       {Selectallimages1(), sButtonSelectAll()},
               {Deselectall1(), sButtonDeselectAll()},     {InverseSelection1(), sButtonInverseSelection()},
               {Removeselected1(), sButtonRemove()},       {Clearlist1(), sBitBtnClear()},
               {Videotutorial1(), sBitBtnTutorial()}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.Item->objectName().toStdString());
    // Only the routing is looked at here; what the buttons do (dialogs, boxes)
    // has tests of its own.
    QObject::disconnect(p.Button, &QAbstractButton::clicked, nullptr, nullptr);
    // The spy connects after the disconnect, so it still sees the click while no handler of the
    // window runs.
    QSignalSpy clicked(p.Button, &QAbstractButton::clicked);
    // trigger() runs synchronously. A count of 2 would mean the action reaches the button twice.
    p.Item->trigger();
    EXPECT_EQ(clicked.count(), 1);
  }
}

// The list ends with Add image again, so the chain must wrap from the last control back to the
// first.
TEST_F(MainFormTest, TabOrderGoesThroughTheHalvesFromTopToBottom) {
  // Hidden controls (the Tutorial button, the play and pause icons) are skipped
  // by the focus chain.
  const std::vector<QWidget*> expected = {
      sBitBtnAddImage(),  sBitBtnAddFolder(),   sButtonRemove(),      sBitBtnClear(),
      sListViewImages(),  sButtonSelectAll(),   sButtonDeselectAll(), sButtonInverseSelection(),
      sButtonMoveUp(),    sButtonMoveDown(),    sBitBtnPreviewPrev(), sBitBtnPreviewNext(),
      sCheckBoxShowPreviewDuringConversion(), ImageClearOutput(), sFilenameEditOutput(),
      sSpeedButtonOpenPDF(), sBitBtnStart(),    sEditTextTitle(),     sEditAuthor(),
      sEditSubject(),     sEditKeywords(),      sCheckBoxThumbnails(), sCheckBoxFramesAsShown(),
      sCheckBoxKeepPalette(), ImageDonate(),    sLabelFXWebpage(),    sBitBtnAddImage()};
  // Focus may only land once the event loop has run, hence the wait before the first Tab.
  expected.front()->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(WaitForUi([&] { return QApplication::focusWidget() == expected.front(); }));
  for (std::size_t i = 1; i < expected.size(); ++i) {
    // Each Tab goes to whichever widget has focus now. ASSERT stops at the first wrong step,
    // because every later step would be off as well.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), expected[i])
        << "after " << expected[i - 1]->objectName().toStdString() << " came "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
  }
}

// ---- The layout, by its relations ----

struct TSizeCase {
  // Each size case is named for the test output.
  const char* Name;
  QSize Size;  // asked for; the window is never smaller than its controls need
};

// Makes gtest name each case by its Name.
void PrintTo(const TSizeCase& c, std::ostream* os) { *os << c.Name; }

// Builds a fully populated window and resizes it to the case's size before any check runs.
class Layout : public MainFormTest, public ::testing::WithParamInterface<TSizeCase> {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    // Rows, a tutorial, an animation's icons and a running job's labels: every
    // control that can be seen is seen.
    std::vector<tarnwell::ui::TImageRow> rows;
    // Forty rows fill the list, so it is laid out with content rather than empty.
    for (int i = 0; i < 40; ++i) {
      rows.push_back(tarnwell::ui::MakeRow(QStringLiteral("/pictures/holiday/%1.gif").arg(i)));
    }
    Inside().ImageList().Model().Append(std::move(rows));
    // The Tutorial button is shown through the list, not with show(), so whatever else the list
    // does on showing it also happens.
    Inside().ImageList().ShowTutorialButton();
    ImagePlayAnim2()->show();
    ImagePauseAnim2()->show();
    sLabelFXProcessing()->show();
    sLabelFXCurrentImage()->show();
    // The Smallest case gives an empty QSize, which leads to resize(1, 1). The window then stops
    // at its layout's minimum.
    if (!GetParam().Size.isEmpty()) {
      Form->resize(GetParam().Size);
    } else {
      Form->resize(1, 1);  // as narrow and low as it goes
    }
    // Geometry is only read after the central widget has no resize pending, so every control has
    // taken its laid-out place.
    QApplication::processEvents();
    ASSERT_TRUE(WaitForUi([&] {
      QApplication::processEvents();
      return !Form->centralWidget()->testAttribute(Qt::WA_PendingResizeEvent);
    }));
  }

  // The window's own controls: every named widget that is shown.
  std::vector<QWidget*> ShownControls() const {
    // Unnamed widgets and Qt's own "qt_" children are left out. isVisible also requires every
    // ancestor to be shown.
    std::vector<QWidget*> shown;
    for (QWidget* w : Form->findChildren<QWidget*>()) {
      if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) && w->isVisible()) {
        shown.push_back(w);
      }
    }
    return shown;
  }

  // `w`'s place in window coordinates.
  QRect InWindow(const QWidget* w) const { return QRect(w->mapTo(Form.get(), QPoint(0, 0)), w->size()); }
};

TEST_P(Layout, EveryControlIsSeenWholeAndNoneOverlapsAnother) {
  const std::vector<QWidget*> controls = ShownControls();
  // More than 50 guards against a filter that silently drops most controls.
  ASSERT_GT(controls.size(), 50u);
  for (QWidget* w : controls) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_TRUE(Form->rect().contains(InWindow(w))) << "inside the window";
    // geometry() is relative to the parent, so each control is checked against its parent's own
    // rect. Direct children of the window are already covered by the window check.
    if (const QWidget* parent = w->parentWidget(); parent != nullptr && parent != Form.get()) {
      EXPECT_TRUE(parent->rect().contains(w->geometry())) << "inside " << parent->objectName().toStdString();
    }
    // No control may be squeezed below its minimum size hint.
    EXPECT_GE(w->width(), w->minimumSizeHint().width());
    EXPECT_GE(w->height(), w->minimumSizeHint().height());
    // Buttons and check boxes show their whole caption and picture.
    if (qobject_cast<QAbstractButton*>(w) != nullptr) {
      // Buttons need their full size hint, not only the minimum.
      EXPECT_GE(w->width(), w->sizeHint().width());
      EXPECT_GE(w->height(), w->sizeHint().height());
    }
  }
  // Only siblings are compared: geometry() is parent-relative, so rects from different parents do
  // not share coordinates.
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      // The animation lies over the picture it animates.
      if (controls[i]->parentWidget() == controls[j]->parentWidget() && controls[i] != ImageAnimatedGIF() &&
          controls[j] != ImageAnimatedGIF()) {
        // Any overlap between two sibling controls fails the test, naming both.
        EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
            << controls[i]->objectName().toStdString() << " and " << controls[j]->objectName().toStdString();
      }
    }
  }
}

TEST_P(Layout, ControlsKeepTheirPlacesInTheArrangement) {
  // The left half beside the right half, the splitter between them, both the full
  // height between the menu bar and the status line.
  const QRect left = InWindow(sPanel1());
  // Both halves are mapped into window coordinates, so they can be compared with the menu bar and
  // the status bar.
  const QRect right = InWindow(sPanel4());
  // The strict inequality leaves room for the splitter handle between the halves.
  EXPECT_LT(left.right(), right.left());
  EXPECT_GE(left.width(), 418);
  EXPECT_GE(right.width(), 346);
  EXPECT_EQ(left.top(), right.top());
  EXPECT_EQ(left.bottom(), right.bottom());
  EXPECT_GE(left.top(), InWindow(MainMenu1()).bottom());
  EXPECT_LT(left.bottom(), InWindow(sStatusBar1()).top());
  EXPECT_EQ(InWindow(sStatusBar1()).width(), Form->width());

  // Left: the commands above the list, the list, the tick commands below it; the
  // Tutorial button at the right end of its row, the counter at the right end of
  // its own.
  const auto below = [&](QWidget* upper, QWidget* lower) {
    // Compares in window coordinates, so controls in different panels can be ordered top to
    // bottom.
    EXPECT_LE(InWindow(upper).bottom(), InWindow(lower).top())
        << upper->objectName().toStdString() << " above " << lower->objectName().toStdString();
  };
  // leftOf requires a gap: a's last pixel must lie before b's first.
  const auto leftOf = [&](QWidget* a, QWidget* b) {
    EXPECT_LT(InWindow(a).right(), InWindow(b).left())
        << a->objectName().toStdString() << " left of " << b->objectName().toStdString();
  };
  // The command bar, then the list, then the selection bar.
  below(sPanel2(), sListViewImages());
  below(sListViewImages(), sPanel8());
  for (QWidget* w : {static_cast<QWidget*>(sBitBtnAddImage()), static_cast<QWidget*>(sBitBtnAddFolder()),
                     static_cast<QWidget*>(sButtonRemove())}) {
    leftOf(w, sBitBtnClear());
  }
  leftOf(sBitBtnClear(), sBitBtnTutorial());
  // Tutorial ends 7 pixels in from the left half's right edge, and the counter below ends 8 pixels
  // in.
  EXPECT_EQ(left.right() - InWindow(sBitBtnTutorial()).right(), 7);
  leftOf(sButtonSelectAll(), sButtonDeselectAll());
  leftOf(sButtonDeselectAll(), sButtonInverseSelection());
  leftOf(sButtonInverseSelection(), sButtonMoveUp());
  leftOf(sButtonMoveUp(), sButtonMoveDown());
  leftOf(sButtonMoveDown(), sLabelListInfo());
  EXPECT_EQ(left.right() - InWindow(sLabelListInfo()).right(), 8);

  // Right: the preview's title, the preview, PDF Properties, then Output PDF with
  // Start beside it.
  below(sPanel5(), sPanelPreviewImage());
  below(sPanelPreviewImage(), sGroupBox5());
  below(sGroupBox5(), sGroupBox4());
  leftOf(sGroupBox4(), sBitBtnStart());
  // Start reaches below PDF Properties, so it stands beside Output PDF rather than beside the
  // settings.
  EXPECT_GT(InWindow(sBitBtnStart()).bottom(), InWindow(sGroupBox5()).bottom());
  leftOf(sCheckBoxShowPreviewDuringConversion(), sLabelName());
  leftOf(sLabelName(), sBitBtnPreviewPrev());
  leftOf(sBitBtnPreviewPrev(), sBitBtnPreviewNext());
  leftOf(ImageClearOutput(), sFilenameEditOutput());
  leftOf(sFilenameEditOutput(), sSpeedButtonOpenPDF());
  // The preview's information row lies below its picture area.
  below(sPanelContent(), sPanel10());
  leftOf(sLabelProperties(), ImagePlayAnim2());
  leftOf(ImagePlayAnim2(), ImagePauseAnim2());
  leftOf(ImagePauseAnim2(), sLabelScale());

  // The status line: donation, gauge, what a job works on, and the link at the
  // right end.
  leftOf(ImageDonate(), sGaugeProcess());
  // The status line in order: donation, gauge, Processing, the current image, and the link.
  leftOf(sGaugeProcess(), sLabelFXProcessing());
  leftOf(sLabelFXProcessing(), sLabelFXCurrentImage());
  leftOf(sLabelFXCurrentImage(), sLabelFXWebpage());
  // The link ends within 40 pixels of the window's right edge.
  EXPECT_LE(Form->width() - InWindow(sLabelFXWebpage()).right(), 40);
}

TEST_P(Layout, TheSpaceGoesToTheListAndThePreview) {
  // The bars keep their heights and the settings their size; the list and the
  // preview take what is left.
  EXPECT_EQ(sPanel2()->height(), sPanel2()->sizeHint().height());
  // The selection bar and the settings panel keep their preferred heights, like the command bar.
  EXPECT_EQ(sPanel8()->height(), sPanel8()->sizeHint().height());
  EXPECT_EQ(sPanel6()->height(), sPanel6()->sizeHint().height());
  // The preview never drops below its 120-pixel minimum.
  EXPECT_GE(sPanelPreviewImage()->height(), 120);
  const QSize size = GetParam().Size;
  // Only the Large case (1280 wide) passes this test; 770 and the smallest size skip it.
  if (size.width() > 1000) {
    // A wider window widens the right half only.
    EXPECT_EQ(sPanel1()->width(), std::max(420, sPanel1()->minimumSizeHint().width()));
    // At 1280 wide, the right half takes more than 646 pixels.
    EXPECT_GT(sPanel4()->width(), 346 + 300);
  }
}

// Three sizes: the default, a large one, and an empty QSize for the smallest the layout allows.
INSTANTIATE_TEST_SUITE_P(MainForm, Layout,
                         ::testing::Values(TSizeCase{"DefaultSize", QSize(770, 520)},
                                           TSizeCase{"Large", QSize(1280, 900)},
                                           TSizeCase{"Smallest", QSize()}),
                         [](const auto& info) { return std::string(info.param.Name); });

// At its default size the window is 770 pixels wide, unless its controls need
// more room in the desktop's font.
TEST_F(MainFormTest, DefaultSizeIs770WideOrWhatTheControlsNeed) {
  // The window's least size in the desktop's font.
  const QSize least = Form->minimumSizeHint();
  // For example, if the controls need 800 pixels the window is 800 wide; if they need 700 it is
  // 770.
  EXPECT_EQ(Form->width(), std::max(770, least.width()));
  EXPECT_GE(Form->height(), 501);
  // Menu bar, central widget and status bar fill the whole height, with no other bar or gap.
  EXPECT_EQ(Form->centralWidget()->height() + sStatusBar1()->height() + MainMenu1()->height(), Form->height());
}

}  // namespace
