// The window's controls as built: names, kinds, captions, hints, places and
// start states; the list's settings; the menus; the fonts; the tab order.
#include "form_fixture.h"

#include "ui/toolkit/buttons.h"
#include "ui/toolkit/list_view.h"
#include "ui/toolkit/panel.h"
#include "ui/toolkit/status_bar.h"

#include "tarnwell/build_info.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSignalSpy>
#include <QToolButton>

#include <optional>

namespace {

using tarnwell::ui::TMainForm;

struct TControlCase {
  const char* Name;
  const char* Kind;  // a Qt class the control must be
  std::optional<QRect> Place;
  std::optional<QString> Caption;
  QString Hint;
  bool Hidden = false;
};

void PrintTo(const TControlCase& c, std::ostream* os) { *os << c.Name; }

QString CaptionOf(const QWidget* w) {
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (const auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  if (const auto* p = qobject_cast<const tarnwell::ui::TPanel*>(w)) return p->Caption();
  if (const auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  return {};
}

const TControlCase kControls[] = {
    // Top level (the status bar is checked by size in its own test)
    {"sPanel1", "QFrame", QRect(0, 0, 420, 477), {}, {}},
    {"sSplitter1", "QWidget", QRect(420, 0, 4, 477), {}, {}},
    {"sPanel4", "QFrame", QRect(424, 0, 346, 477), {}, {}},
    // Left half
    {"sPanel2", "QFrame", QRect(1, 1, 418, 30), {}, {}},
    {"sBitBtnAddImage", "QPushButton", QRect(4, 3, 80, 25), QStringLiteral("Add image"), {}},
    {"sBitBtnAddFolder", "QPushButton", QRect(88, 3, 80, 25), QStringLiteral("Add folder"), {}},
    {"sButtonRemove", "QPushButton", QRect(172, 3, 74, 25), QStringLiteral("Remove"), QStringLiteral("Remove selected items")},
    {"sBitBtnClear", "QPushButton", QRect(250, 3, 74, 25), QStringLiteral("Clear"), QStringLiteral("Clear list")},
    // Placed by sPanel1Resize: 7 pixels from the right edge of the 420-pixel panel.
    {"sBitBtnTutorial", "QPushButton", QRect(339, 3, 74, 25), QStringLiteral("Tutorial"), QStringLiteral("Play video tutorial"), true},
    {"sListViewImages", "QTreeView", QRect(1, 31, 418, 415), {}, {}},
    {"sPanel8", "QFrame", QRect(1, 446, 418, 30), {}, {}},
    {"sButtonSelectAll", "QPushButton", QRect(4, 3, 90, 25), QStringLiteral("Select all"), {}},
    {"sButtonDeselectAll", "QPushButton", QRect(98, 3, 90, 25), QStringLiteral("Deselect all"), {}},
    {"sButtonInverseSelection", "QPushButton", QRect(192, 3, 90, 25), QStringLiteral("Inverse selection"), {}},
    {"sButtonMoveUp", "QPushButton", QRect(294, 3, 28, 25), QString(), QStringLiteral("Move up selected images")},
    {"sButtonMoveDown", "QPushButton", QRect(326, 3, 28, 25), QString(), QStringLiteral("Move down selected images")},
    {"sLabelListInfo", "QLabel", {}, {}, QStringLiteral("Selected / All images")},
    // Moved out of sight at start.
    {"WebBrowserPlayer", "QWidget", QRect(28, 5000, 393, 277), {}, {}, true},
    // Right half
    {"sPanel5", "QFrame", QRect(1, 1, 344, 30), {}, {}},
    {"sCheckBoxShowPreviewDuringConversion", "QCheckBox", QRect(4, 7, 20, 18), QString(), QStringLiteral("Show previews during the conversion")},
    {"sLabelName", "QLabel", {}, QStringLiteral("Preview Image"), {}},
    {"sPanel11", "QFrame", QRect(267, 1, 76, 28), {}, {}},
    {"sBitBtnPreviewPrev", "QPushButton", QRect(9, 2, 30, 25), QString(), QStringLiteral("Previous image")},
    {"sBitBtnPreviewNext", "QPushButton", QRect(42, 2, 30, 25), QString(), QStringLiteral("Next image")},
    {"sPanel12", "QFrame", QRect(66, 0, 10, 28), {}, {}},
    {"sPanel7", "QFrame", QRect(1, 31, 344, 445), {}, {}},
    // The preview gives up the height of the output choices' row (26) to the
    // document settings below it.
    {"sPanelPreviewImage", "QFrame", QRect(1, 1, 342, 223), {}, {}},
    {"Image2", "QLabel", QRect(0, 0, 342, 4), {}, {}},
    {"Image3", "QLabel", QRect(0, 4, 4, 215), {}, {}},
    {"Image4", "QLabel", QRect(0, 219, 342, 4), {}, {}},
    {"Image5", "QLabel", QRect(338, 4, 4, 215), {}, {}},
    {"sPanel9", "QFrame", QRect(4, 4, 334, 215), {}, {}},
    // The hint is only shown once the list has rows.
    {"sPanelContent", "QFrame", QRect(0, 0, 334, 192), QString(), {}},
    {"tImage32Preview", "QWidget", QRect(1, 1, 332, 216), {}, {}, true},
    {"ImageAnimatedGIF", "QWidget", QRect(0, 0, 200, 216), {}, {}, true},
    {"sPanel10", "QFrame", QRect(0, 192, 334, 23), {}, {}},
    {"sLabelScale", "QLabel", QRect(300, 1, 33, 21), {}, {}},
    {"sLabelProperties", "QLabel", QRect(1, 1, 26, 21), {}, {}},
    {"ImagePlayAnim1", "QLabel", QRect(50, 6, 12, 12), {}, {}, true},
    {"ImagePauseAnim1", "QLabel", QRect(66, 6, 12, 12), {}, {}, true},
    {"ImagePlayAnim2", "QLabel", QRect(84, 6, 12, 12), {}, QStringLiteral("Play animation"), true},
    {"ImagePauseAnim2", "QLabel", QRect(100, 6, 12, 12), {}, QStringLiteral("Pause animation"), true},
    // One row taller for the output choices; what is below them moves down by it.
    {"sPanel6", "QFrame", QRect(1, 224, 342, 220), {}, {}},
    {"sGroupBox5", "QGroupBox", QRect(6, 4, 330, 154), QStringLiteral("PDF Properties"), {}},
    {"sGroupBox4", "QGroupBox", QRect(6, 163, 240, 46), QStringLiteral("Output PDF"), {}},
    {"ImageClearOutput", "QLabel", QRect(6, 20, 16, 16), {}, QStringLiteral("Clear output PDF")},
    {"sFilenameEditOutput", "QLineEdit", QRect(25, 17, 184, 21), QString(), {}},
    {"sSpeedButtonOpenPDF", "QToolButton", QRect(212, 17, 22, 21), {}, QStringLiteral("Open PDF after conversion<br>Status: <b>on</b>")},
    {"sBitBtnStart", "QPushButton", QRect(252, 168, 84, 42), QStringLiteral("Start"), {}},
    {"sLabelTitle", "QLabel", {}, QStringLiteral("Title:"), {}},
    {"sLabel1", "QLabel", {}, QStringLiteral("Author:"), {}},
    {"sLabelSubject", "QLabel", {}, QStringLiteral("Subject:"), {}},
    {"sLabelKeywords", "QLabel", {}, QStringLiteral("Keywords:"), {}},
    {"sEditTextTitle", "QLineEdit", QRect(62, 20, 260, 21), QString(), {}},
    {"sEditAuthor", "QLineEdit", QRect(62, 46, 260, 21), QString(), {}},
    {"sEditSubject", "QLineEdit", QRect(62, 72, 260, 21), QString(), {}},
    {"sEditKeywords", "QLineEdit", QRect(62, 98, 171, 21), QString(), {}},
    {"sCheckBoxThumbnails", "QCheckBox", QRect(242, 99, 82, 19), QStringLiteral("Thumbnails"), QStringLiteral("Show thumbnails when PDF opened")},
    // Sized to their captions in the font at hand: their row is checked on its own.
    {"sCheckBoxFramesAsShown", "QCheckBox", {}, QStringLiteral("Frames as shown"),
     QStringLiteral("<qt>Every page at the animation's full size, the frame drawn as a GIF viewer shows it</qt>")},
    {"sCheckBoxKeepPalette", "QCheckBox", {}, QStringLiteral("Keep palette (smaller file)"),
     QStringLiteral("<qt>Pages of up to 256 colours keep their palette: the same pixels in a smaller file</qt>")},
    // Status bar
    {"ImageDonate", "QLabel", QRect(4, 5, 42, 16), {}, QStringLiteral("Donation")},
    {"sGaugeProcess", "QProgressBar", QRect(54, 3, 224, 19), {}, {}},
    {"sLabelFXProcessing", "QLabel", QRect(285, 4, 73, 19), QStringLiteral("Processing:"), {}, true},
    {"sLabelFXCurrentImage", "QLabel", QRect(354, 3, 73, 19), QString(), {}, true},
    {"sLabelFXWebpage", "QLabel", {}, QString::fromLatin1(tarnwell::MakerWebHost), {}},
};

class ControlTree : public MainFormTest, public ::testing::WithParamInterface<TControlCase> {};

TEST_P(ControlTree, ControlHasItsDesignSettings) {
  const TControlCase& c = GetParam();
  const auto* w = Form->findChild<QWidget*>(QString::fromLatin1(c.Name));
  ASSERT_NE(w, nullptr) << "no control named " << c.Name;
  EXPECT_TRUE(w->inherits(c.Kind)) << w->metaObject()->className();
  if (c.Place) {
    EXPECT_EQ(w->geometry(), *c.Place);
  }
  if (c.Caption) {
    EXPECT_EQ(CaptionOf(w), *c.Caption);
  }
  EXPECT_EQ(w->toolTip(), c.Hint);
  EXPECT_EQ(w->isHidden(), c.Hidden);
  EXPECT_TRUE(w->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(MainForm, ControlTree, ::testing::ValuesIn(kControls),
                         [](const auto& info) { return std::string(info.param.Name); });

// Each of the design's names is one control of the window, whichever part built it.
TEST_F(MainFormTest, EachNameIsOneControl) {
  for (const TControlCase& c : kControls) {
    EXPECT_EQ(Form->findChildren<QWidget*>(QString::fromLatin1(c.Name)).size(), 1) << c.Name;
  }
  EXPECT_EQ(Form->findChildren<QWidget*>(QStringLiteral("sStatusBar1")).size(), 1);
  EXPECT_EQ(Form->findChildren<QMenuBar*>(QStringLiteral("MainMenu1")).size(), 1);
  EXPECT_EQ(Form->statusBar(), sStatusBar1());
  EXPECT_EQ(Form->menuBar(), MainMenu1());
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Tarnwell"));
}

TEST_F(MainFormTest, WindowAndStatusBarHaveTheDesignSize) {
  EXPECT_EQ(Form->OuterWidth(), TMainForm::kDesignOuterWidth);
  EXPECT_EQ(Form->centralWidget()->size(), QSize(770, 477));
  EXPECT_EQ(sStatusBar1()->size(), QSize(770, 24));
  EXPECT_EQ(sStatusBar1()->PanelCount(), 4);
  EXPECT_EQ(sStatusBar1()->PanelWidth(0), 52);
  EXPECT_EQ(sStatusBar1()->PanelWidth(1), 233);
  // Panel 2 follows the window (778 - 392); the last takes the rest.
  EXPECT_EQ(sStatusBar1()->PanelWidth(2), 386);
  EXPECT_EQ(sStatusBar1()->PanelWidth(3), 770 - 52 - 233 - 386);
}

TEST_F(MainFormTest, StartStatesOfTheOtherControls) {
  EXPECT_TRUE(sCheckBoxShowPreviewDuringConversion()->isChecked());
  EXPECT_FALSE(sCheckBoxThumbnails()->isChecked());
  EXPECT_FALSE(sCheckBoxThumbnails()->ShowFocus());
  EXPECT_FALSE(sCheckBoxFramesAsShown()->isChecked());
  EXPECT_FALSE(sCheckBoxKeepPalette()->isChecked());
  EXPECT_FALSE(sBitBtnStart()->ShowFocus());
  EXPECT_EQ(sBitBtnStart()->icon().cacheKey(), Form->LargeIcons().Icon(0).cacheKey());
  EXPECT_TRUE(sSpeedButtonOpenPDF()->isCheckable());
  EXPECT_TRUE(sSpeedButtonOpenPDF()->isChecked());
  EXPECT_EQ(sSpeedButtonOpenPDF()->icon().cacheKey(), Form->SmallIcons().Icon(18).cacheKey());
  EXPECT_TRUE(sFilenameEditOutput()->isReadOnly());
  EXPECT_GE(sFilenameEditOutput()->maxLength(), 4096);  // a whole path, never cut short
  EXPECT_EQ(sGaugeProcess()->minimum(), 0);
  EXPECT_EQ(sGaugeProcess()->maximum(), 100);
  EXPECT_EQ(sGaugeProcess()->value(), 0);
  EXPECT_FALSE(sGaugeProcess()->isTextVisible());
  EXPECT_EQ(sGaugeProcess()->text(), QStringLiteral("0%"));
  EXPECT_EQ(sPanel1()->minimumWidth(), 418);
  EXPECT_EQ(sPanel4()->minimumWidth(), 346);
  EXPECT_EQ(sPanelPreviewImage()->minimumHeight(), 120);
  for (QWidget* w : {static_cast<QWidget*>(ImageDonate()), static_cast<QWidget*>(sLabelFXWebpage()),
                     static_cast<QWidget*>(ImagePlayAnim2()), static_cast<QWidget*>(ImageClearOutput())}) {
    EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor) << w->objectName().toStdString();
  }
}

// The output choices have a row of their own, one row below Keywords and
// Thumbnails and beginning at the labels' left edge, each as wide as its caption
// in the font at hand; nothing in PDF Properties is cut off or overlaps.
TEST_F(MainFormTest, OutputChoicesHaveARowOfTheirOwn) {
  const QRect thumbnails = sCheckBoxThumbnails()->geometry();
  const QRect asShown = sCheckBoxFramesAsShown()->geometry();
  const QRect palette = sCheckBoxKeepPalette()->geometry();
  EXPECT_EQ(sCheckBoxFramesAsShown()->parentWidget(), sGroupBox5());
  EXPECT_EQ(sCheckBoxKeepPalette()->parentWidget(), sGroupBox5());
  EXPECT_EQ(asShown.topLeft(), QPoint(sLabelKeywords()->x(), thumbnails.y() + 26));
  EXPECT_EQ(palette.topLeft(), QPoint(asShown.right() + 1 + 12, asShown.y()));
  for (const tarnwell::ui::TCheckBox* box : {sCheckBoxFramesAsShown(), sCheckBoxKeepPalette()}) {
    EXPECT_EQ(box->height(), thumbnails.height());
    EXPECT_GE(box->width(), box->sizeHint().width()) << box->objectName().toStdString();
    EXPECT_EQ(box->font(), sCheckBoxThumbnails()->font());
  }
  EXPECT_LE(palette.right(), thumbnails.right()) << "within the group's right margin";
  // Below the row, the margin the design leaves below Thumbnails (128 - 118).
  EXPECT_EQ(sGroupBox5()->height() - 1 - asShown.bottom(), 10);

  const QList<QWidget*> controls = sGroupBox5()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(controls.size(), 11);
  for (qsizetype i = 0; i < controls.size(); ++i) {
    const std::string name = controls[i]->objectName().toStdString();
    EXPECT_TRUE(sGroupBox5()->rect().contains(controls[i]->geometry())) << name;
    for (qsizetype j = i + 1; j < controls.size(); ++j) {
      EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
          << name << " and " << controls[j]->objectName().toStdString();
    }
  }
}

TEST_F(MainFormTest, ButtonsCarryTheirIcons) {
  const struct {
    QAbstractButton* Button;
    int Icon;
  } icons[] = {{sBitBtnAddImage(), 0},  {sBitBtnAddFolder(), 1},  {sButtonMoveUp(), 2},
               {sButtonMoveDown(), 3},  {sBitBtnPreviewPrev(), 4}, {sBitBtnPreviewNext(), 5},
               {sButtonRemove(), 8},    {sBitBtnClear(), 9},       {sButtonSelectAll(), 14},
               {sButtonDeselectAll(), 15}, {sBitBtnTutorial(), 16}};
  for (const auto& i : icons) {
    SCOPED_TRACE(i.Button->objectName().toStdString());
    ASSERT_FALSE(i.Button->icon().isNull());
    EXPECT_EQ(i.Button->icon().cacheKey(), Form->SmallIcons().Icon(i.Icon).cacheKey());
  }
  EXPECT_TRUE(sButtonInverseSelection()->icon().isNull());
  // Every picture of the lists renders (the SVG resources are there).
  for (int i : {0, 1, 2, 3, 4, 5, 8, 9, 10, 14, 15, 16, 18}) {
    EXPECT_FALSE(Form->SmallIcons().Icon(i).pixmap(16, 16).isNull()) << i;
  }
  EXPECT_FALSE(Form->LargeIcons().Icon(1).pixmap(24, 24).isNull());
  EXPECT_FALSE(ImageDonate()->pixmap().isNull());
}

TEST_F(MainFormTest, LabelsOfTheDocumentFieldsEndFivePixelsLeftOfTheirEdits) {
  const struct {
    QLabel* Label;
    QLineEdit* Edit;
    int Top;
  } rows[] = {{sLabelTitle(), sEditTextTitle(), 23},
              {sLabel1(), sEditAuthor(), 49},
              {sLabelSubject(), sEditSubject(), 75},
              {sLabelKeywords(), sEditKeywords(), 101}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Label->objectName().toStdString());
    EXPECT_EQ(r.Label->geometry().right() + 1, r.Edit->x() - 5);
    EXPECT_EQ(r.Label->y(), r.Top);
    EXPECT_GT(r.Label->width(), 0);
  }
}

TEST_F(MainFormTest, ImageListIsAReportWithFourColumnsAndCheckBoxes) {
  tarnwell::ui::TListView* list = sListViewImages();
  ASSERT_EQ(list->model()->columnCount(), 4);
  const struct {
    const char* Caption;
    int Width;
    Qt::Alignment Alignment;
  } columns[] = {{"Image", 230, Qt::AlignLeft}, {"Images", 50, Qt::AlignHCenter},
                 {"Dimensions", 66, Qt::AlignHCenter}, {"File size", 50, Qt::AlignHCenter}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list->model()->headerData(i, Qt::Horizontal).toString(), QString::fromLatin1(columns[i].Caption));
    EXPECT_EQ(list->header()->sectionSize(i), columns[i].Width);
    EXPECT_EQ(list->Column(i).Alignment, columns[i].Alignment);
  }
  EXPECT_FALSE(list->header()->sectionsClickable());
  EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_TRUE(list->GridLines());
  EXPECT_EQ(list->minimumWidth(), 360);
  EXPECT_EQ(list->palette().color(QPalette::Base), QColor(Qt::white));

  std::vector<tarnwell::ui::TImageRow> rows;
  rows.push_back(tarnwell::ui::MakeRow(QStringLiteral("C:\\gifs\\a.gif"), true, 3, 10, 20, 1024));
  rows.push_back(tarnwell::ui::MakeRow(QStringLiteral("C:\\gifs\\b.gif")));
  Form->ImageList().Model().Append(std::move(rows));
  const QModelIndex row = list->model()->index(0, 0);
  EXPECT_EQ(row.data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_TRUE(row.flags() & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(row.flags() & Qt::ItemIsEditable);
  EXPECT_EQ(list->model()->index(0, 2).data().toString(), QStringLiteral("10 x 20"));

  // At most one highlighted row.
  list->HighlightRow(0);
  list->HighlightRow(1);
  EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
}

TEST_F(MainFormTest, ColumnWidthsStayWithinTheirLimits) {
  QHeaderView* header = sListViewImages()->header();
  header->resizeSection(0, 100);  // below the minimum of 230
  EXPECT_EQ(header->sectionSize(0), 230);
  header->resizeSection(0, 400);  // no maximum
  EXPECT_EQ(header->sectionSize(0), 400);
  header->resizeSection(2, 90);  // 66 exactly
  EXPECT_EQ(header->sectionSize(2), 66);
  header->resizeSection(3, 10);
  EXPECT_EQ(header->sectionSize(3), 50);
}

TEST_F(MainFormTest, FontsAreTheNearestFacesAtTheDesignPixelHeights) {
  const struct {
    QWidget* Control;
    int PixelSize;
    bool Bold;
  } fonts[] = {{sListViewImages(), 11, false},    {sLabelName(), 11, false},
               {sLabelScale(), 8, false},          {sLabelProperties(), 9, false},
               {sBitBtnStart(), 13, true},         {sGroupBox5(), 11, true},
               {sGroupBox4(), 11, true},           {sEditTextTitle(), 11, false},
               {sLabelFXProcessing(), 11, true},   {sLabelFXCurrentImage(), 11, false},
               {sLabelFXWebpage(), 11, true},      {sBitBtnAddImage(), 11, false}};
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.Control->objectName().toStdString());
    EXPECT_EQ(f.Control->font().pixelSize(), f.PixelSize);
    EXPECT_EQ(f.Control->font().bold(), f.Bold);
  }
}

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
    EXPECT_EQ(!i.Item->icon().isNull(), i.HasPicture);
    EXPECT_EQ(i.Item->isCheckable(), i.Checkable);
    if (i.Checkable) {
      EXPECT_TRUE(i.Item->isChecked());
    }
    EXPECT_EQ(i.Item->isVisible(), i.Item != Videotutorial1());
  }
  const struct {
    QMenu* Menu;
    const char* Caption;
    QStringList Names;
  } menus[] = {
      {FileMenu(), "File", {"Addimage1", "Addfolder1", "N6", "Startconversion1", "N4", "Exit"}},
      {EditMenu(), "Edit", {"Selectallimages1", "Deselectall1", "InverseSelection1", "N3", "Sortbyname1",
                            "Removeduplications1", "Removeselected1", "Clearlist1", "N5", "MenuItemShowgrid"}},
      {AnimationMenu(), "Animation", {"Playanimation1", "Pauseanimation1", "N7", "Loopanimation1"}},
      {HelpMenu(), "Help", {"Website", "Videotutorial1", "Feedback1", "N1", "Donate1", "N2", "About1"}},
  };
  ASSERT_EQ(MainMenu1()->actions().size(), 4);
  for (int m = 0; m < 4; ++m) {
    SCOPED_TRACE(menus[m].Caption);
    EXPECT_EQ(MainMenu1()->actions()[m], menus[m].Menu->menuAction());
    // Shown without the "&" that marks the letter Alt opens it with: its first.
    EXPECT_EQ(menus[m].Menu->title(), QLatin1Char('&') + QString::fromLatin1(menus[m].Caption));
    QStringList names;
    for (const QAction* a : menus[m].Menu->actions()) {
      names << a->objectName();
      if (a->objectName().startsWith(QLatin1Char('N'))) {
        EXPECT_TRUE(a->isSeparator()) << a->objectName().toStdString();
      }
    }
    EXPECT_EQ(names, menus[m].Names);
  }
}

TEST_F(MainFormTest, MenuCommandsThatRepeatAButtonClickIt) {
  const struct {
    QAction* Item;
    QAbstractButton* Button;
  } pairs[] = {{Addimage1(), sBitBtnAddImage()},           {Addfolder1(), sBitBtnAddFolder()},
               {Startconversion1(), sBitBtnStart()},       {Selectallimages1(), sButtonSelectAll()},
               {Deselectall1(), sButtonDeselectAll()},     {InverseSelection1(), sButtonInverseSelection()},
               {Removeselected1(), sButtonRemove()},       {Clearlist1(), sBitBtnClear()}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.Item->objectName().toStdString());
    // Only the routing is looked at here; what the buttons do (dialogs, boxes)
    // has tests of its own.
    QObject::disconnect(p.Button, &QAbstractButton::clicked, nullptr, nullptr);
    QSignalSpy clicked(p.Button, &QAbstractButton::clicked);
    p.Item->trigger();
    EXPECT_EQ(clicked.count(), 1);
  }
}

TEST_F(MainFormTest, TabOrderFollowsTheDesign) {
  // Hidden controls (the Tutorial button, the play and pause icons) are skipped
  // by the focus chain. The picture controls sit where the layout has them.
  const std::vector<QWidget*> expected = {
      sBitBtnAddImage(),  sBitBtnAddFolder(),   sButtonRemove(),      sBitBtnClear(),
      sListViewImages(),  sButtonSelectAll(),   sButtonDeselectAll(), sButtonInverseSelection(),
      sButtonMoveUp(),    sButtonMoveDown(),    sBitBtnPreviewPrev(), sBitBtnPreviewNext(),
      sCheckBoxShowPreviewDuringConversion(), ImageClearOutput(), sFilenameEditOutput(),
      sSpeedButtonOpenPDF(), sBitBtnStart(),    sEditTextTitle(),     sEditAuthor(),
      sEditSubject(),     sEditKeywords(),      sCheckBoxThumbnails(), sCheckBoxFramesAsShown(),
      sCheckBoxKeepPalette(), ImageDonate(),    sLabelFXWebpage(),    sBitBtnAddImage()};
  expected.front()->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == expected.front(); }, 2000));
  for (std::size_t i = 1; i < expected.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), expected[i])
        << "after " << expected[i - 1]->objectName().toStdString() << " came "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
  }
}

}  // namespace
