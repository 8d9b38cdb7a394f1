// The image list's commands: ticking, removing, clearing, removing repeated
// files, moving ticked rows; the counter under the list; the tinted rows.
#include "list_fixture.h"

#include "ui/colorize.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

using tarnwell::ui::TAnswer;
using tarnwell::ui::TButtons;
using tarnwell::ui::TImageListPart;
using tarnwell::ui::TMessageKind;

// ---- The counter ----

class ListInfoTest : public ListFormTest {
 protected:
  // Checks the counter in three ways at once: its text, the model's running TickedCount against a
  // fresh tally of the check boxes, and where the label sits. Calling it after every change means
  // that any path that forgets to update the running count fails at the next call.
  void ExpectCounter(const QString& text) {
    EXPECT_EQ(sLabelListInfo()->text(), text);
    // The count kept as rows change is the count of the ticks the list shows.
    int ticked = 0;
    for (int i = 0; i < Model().Count(); ++i) {
      // Reads the tick through the model's item interface with CheckStateRole, the same data the
      // view draws the box from, and not through the row struct.
      ticked += Model().index(i, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0;
    }
    EXPECT_EQ(Model().TickedCount(), ticked);
    // Right-aligned 8 pixels from the left half's edge, whatever its width, and
    // wide enough for its text.
    ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] {
      // The label is resized by layout, which happens on the event loop. The wait is bounded, so a
      // label that never grows to its size hint fails the ASSERT instead of hanging the test.
      return sLabelListInfo()->width() >= sLabelListInfo()->sizeHint().width();
    }));
    // Maps the label's right edge into sPanel1's coordinates. For example, with a panel 400 pixels
    // wide, the edge must land at x = 392.
    EXPECT_EQ(sLabelListInfo()->mapTo(sPanel1(), QPoint(sLabelListInfo()->width(), 0)).x(), sPanel1()->width() - 8);
  }
};

// Trace: five unticked rows give 0 / 5, then ticking "d" gives 1 / 5. One ticked row gives 2 / 6,
// dropping the unticked repeat of "a" gives 2 / 5, and six ticked rows give 8 / 11.
TEST_F(ListInfoTest, FollowsEveryAdditionTickAndRemoval) {
  ExpectCounter(QStringLiteral("0 / 0"));
  // "a" appears twice so that RemoveDuplicates below has an unticked repeat to drop.
  AddRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("a")});
  ExpectCounter(QStringLiteral("0 / 5"));
  Model().setData(Model().index(3, 0), Qt::Checked, Qt::CheckStateRole);  // as a click on the box does
  ExpectCounter(QStringLiteral("1 / 5"));
  AddRow(QStringLiteral("f"));  // the loading job's rows come ticked
  ExpectCounter(QStringLiteral("2 / 6"));
  // Called on the list part directly rather than through the menu. Its information box is answered
  // OK by the fixture and is not checked here.
  Inside().ImageList().RemoveDuplicates();  // the second "a", unticked
  ExpectCounter(QStringLiteral("2 / 5"));
  for (int i = 0; i < 6; ++i) {
    AddRow(QStringLiteral("more"));
  }
  ExpectCounter(QStringLiteral("8 / 11"));  // a wider text stays right-aligned
}

// The counter keeps a running count of ticked rows. Every way rows change
// order, leave or come back must keep it equal to the ticks really shown.
TEST_F(ListInfoTest, CountStaysTrueThroughMovesRemovalsAndClearing) {
  // The ticked "b" and "c" form a run next to the top. Moving up takes both one place up and puts
  // "a" below them.
  AddRows({QStringLiteral("a"), QStringLiteral("b*"), QStringLiteral("c*"), QStringLiteral("d")});
  ExpectCounter(QStringLiteral("2 / 4"));
  Inside().ImageList().ClickMoveUp();  // the rows are put in their new order in one step
  ASSERT_EQ(Rows(), (QStringList{QStringLiteral("b*"), QStringLiteral("c*"), QStringLiteral("a"),
                                 QStringLiteral("d")}));
  ExpectCounter(QStringLiteral("2 / 4"));
  // b* c* a d becomes b c a* d*: two ticks swap places, but the count must stay at two.
  Inside().ImageList().ClickInverseSelection();
  ExpectCounter(QStringLiteral("2 / 4"));
  // The first "a" is now the ticked one at index 2. The appended a* is the repeat that goes, and
  // because it is ticked the running count must fall from 3 back to 2.
  AddRows({QStringLiteral("a*")});  // the ticked "a" once more, and then gone again
  Inside().ImageList().RemoveDuplicates();
  ExpectCounter(QStringLiteral("2 / 4"));
  Model().SetTicked(3, false);  // the ticked "d"
  ExpectCounter(QStringLiteral("1 / 4"));
  Model().SetTicked(3, true);
  ExpectCounter(QStringLiteral("2 / 4"));
  // ClickRemove asks first. The fixture's Answer is Yes unless a test changes it, so every ticked
  // row goes.
  Inside().ImageList().ClickSelectAll();
  Inside().ImageList().ClickRemove();  // every row ticked: all go
  ExpectCounter(QStringLiteral("0 / 0"));
  AddRows({QStringLiteral("e*"), QStringLiteral("f*")});
  // Clear also asks and is answered Yes. The 1 / 1 that follows shows the count restarted from
  // zero rather than keeping the ticks of "e" and "f".
  Inside().ImageList().ClickClear();
  ExpectCounter(QStringLiteral("0 / 0"));
  AddRows({QStringLiteral("g*")});
  ExpectCounter(QStringLiteral("1 / 1"));
}

// ---- Select all, Deselect all, Inverse selection ----

struct TTickCase {
  // Used as the gtest name of the case, so each must be unique and hold only letters, digits or
  // underscores.
  const char* Name;
  // A pointer to the command on TImageListPart, called on the form's own list part in the test
  // body.
  void (TImageListPart::*Command)();
  // Rows in Rows() notation: the caption, with "*" when ticked.
  QStringList Before;
  QStringList After;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const TTickCase& c, std::ostream* os) { *os << c.Name; }

// ListFormTest is already a gtest test class, so parameters come from WithParamInterface rather
// than TestWithParam.
class TickCommands : public ListFormTest, public ::testing::WithParamInterface<TTickCase> {};

TEST_P(TickCommands, ChangeEveryRowInOneBatch) {
  const TTickCase& c = GetParam();
  AddRows(c.Before);
  // Counts Changed emissions, so a command that updated the rows one at a time would show as more
  // than one change.
  QSignalSpy changes(&Model(), &tarnwell::ui::TImageListModel::Changed);
  (Inside().ImageList().*c.Command)();
  EXPECT_EQ(Rows(), c.After);
  // An empty list must emit nothing; any other list must emit exactly one batch.
  EXPECT_EQ(changes.count(), c.Before.isEmpty() ? 0 : 1);
}

// "a" and "d" are ticked, so Inverse yields "b" and "c" ticked, which no other command gives from
// this start.
const QStringList kMixed = {QStringLiteral("a*"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d*")};

// The fourth argument names each instance by its Name field.
INSTANTIATE_TEST_SUITE_P(
    List, TickCommands,
    ::testing::Values(
        TTickCase{"SelectAll", &TImageListPart::ClickSelectAll, kMixed,
                  {QStringLiteral("a*"), QStringLiteral("b*"), QStringLiteral("c*"), QStringLiteral("d*")}},
        TTickCase{"DeselectAll", &TImageListPart::ClickDeselectAll, kMixed,
                  {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        TTickCase{"InverseSelection", &TImageListPart::ClickInverseSelection, kMixed,
                  {QStringLiteral("a"), QStringLiteral("b*"), QStringLiteral("c*"), QStringLiteral("d")}},
        TTickCase{"SelectAllOnEmptyList", &TImageListPart::ClickSelectAll, {}, {}},
        TTickCase{"InverseOnEmptyList", &TImageListPart::ClickInverseSelection, {}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Drives the Edit menu actions rather than the part's methods, so it checks that the menu is wired
// to the same commands.
TEST_F(ListFormTest, EditMenuCommandsRunTheButtons) {
  AddRows({QStringLiteral("a"), QStringLiteral("b*")});
  Selectallimages1()->trigger();
  EXPECT_EQ(Rows(), (QStringList{QStringLiteral("a*"), QStringLiteral("b*")}));
  InverseSelection1()->trigger();
  Deselectall1()->trigger();
  EXPECT_EQ(Rows(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  // The counter follows changes made through the menu too.
  EXPECT_EQ(sLabelListInfo()->text(), QStringLiteral("0 / 2"));
}

// ---- Remove and Clear ----

const QString kRemoveQuestion = QStringLiteral("Are you sure you want to\r\nremove selected items?");
// Compared exactly, including the \r\n breaks, so any change to the dialog's wording must be made
// here too.
const QString kClearQuestion = QStringLiteral("Are you sure you want\r\nto remove the all items?");

struct TRemoveCase {
  const char* Name;
  QStringList Before;
  // The reply given to the Yes/No question.
  TAnswer Answer;
  QStringList After;
};

void PrintTo(const TRemoveCase& c, std::ostream* os) { *os << c.Name; }

class RemoveCommand : public ListFormTest, public ::testing::WithParamInterface<TRemoveCase> {};

// Answer is set before the trigger because the fixture's responder reads it when the question is
// asked.
TEST_P(RemoveCommand, AsksThenRemovesTheTickedRows) {
  const TRemoveCase& c = GetParam();
  AddRows(c.Before);
  Answer = c.Answer;
  Removeselected1()->trigger();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Kind, TMessageKind::Confirmation);
  EXPECT_EQ(Messages[0].Buttons, TButtons::YesNo);
  EXPECT_EQ(Messages[0].Text, kRemoveQuestion);
  EXPECT_EQ(Rows(), c.After);
  // Counts the entries of After that contain "*", which are the ticked rows here. For the Yes
  // case, After {b, e} gives "0 / 2".
  EXPECT_EQ(sLabelListInfo()->text(),
            QStringLiteral("%1 / %2").arg(c.After.filter(QStringLiteral("*")).size()).arg(c.After.size()));
}

// The question is asked even when nothing is ticked. On Yes with no ticks, nothing goes; on No,
// ticked rows stay.
INSTANTIATE_TEST_SUITE_P(
    List, RemoveCommand,
    ::testing::Values(
        TRemoveCase{"Yes",
                    {QStringLiteral("a*"), QStringLiteral("b"), QStringLiteral("c*"), QStringLiteral("d*"),
                     QStringLiteral("e")},
                    TAnswer::Yes,
                    {QStringLiteral("b"), QStringLiteral("e")}},
        TRemoveCase{"No", {QStringLiteral("a*"), QStringLiteral("b")}, TAnswer::No,
                    {QStringLiteral("a*"), QStringLiteral("b")}},
        TRemoveCase{"NoneTickedStillAsks", {QStringLiteral("a"), QStringLiteral("b")}, TAnswer::Yes,
                    {QStringLiteral("a"), QStringLiteral("b")}},
        TRemoveCase{"AllTicked", {QStringLiteral("a*"), QStringLiteral("b*")}, TAnswer::Yes, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// With no rows, none of the three commands shows a question or an information box.
TEST_F(ListFormTest, RemoveAndClearAskNothingOnAnEmptyList) {
  Inside().ImageList().ClickRemove();
  Inside().ImageList().ClickClear();
  Inside().ImageList().RemoveDuplicates();
  EXPECT_TRUE(Messages.empty());
}

// The same animated file is added twice. No must leave both rows and the picture, while Yes must
// empty every part of the preview, including the animation player and the labels.
TEST_F(ListFormTest, ClearAsksThenEmptiesListAndPreview) {
  const QString a = WriteAnimation("a.gif", 3, 40, 30);
  AddRow(a);
  AddRow(a);
  List().HighlightRow(0);
  // Without a shown preview, the checks after Clear would pass without proving that anything was
  // emptied.
  ASSERT_EQ(Inside().Preview().ShownPath(), a);

  Answer = TAnswer::No;
  Clearlist1()->trigger();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Text, kClearQuestion);
  EXPECT_EQ(Messages[0].Buttons, TButtons::YesNo);
  EXPECT_EQ(Model().Count(), 2);
  EXPECT_TRUE(tImage32Preview()->isVisible());

  Answer = TAnswer::Yes;
  Clearlist1()->trigger();
  EXPECT_EQ(Model().Count(), 0);
  EXPECT_EQ(sLabelListInfo()->text(), QStringLiteral("0 / 0"));
  EXPECT_FALSE(tImage32Preview()->isVisible());
  EXPECT_TRUE(tImage32Preview()->Image().isNull());
  // The file is an animation of three frames, so the animated picture must be dropped as well as
  // the still image.
  EXPECT_FALSE(ImageAnimatedGIF()->HasPicture());
  EXPECT_TRUE(Inside().Preview().ShownPath().isEmpty());
  EXPECT_EQ(sLabelName()->text(), QStringLiteral("Preview Image"));
  EXPECT_TRUE(sLabelProperties()->text().isEmpty());
  EXPECT_TRUE(sLabelScale()->text().isEmpty());
  EXPECT_TRUE(ImagePlayAnim2()->isHidden());
  EXPECT_TRUE(ImagePauseAnim2()->isHidden());
  EXPECT_TRUE(sLabelHint()->text().isEmpty());  // no rows, no hint
}

// "a" is previewed and unticked, while only "b" is ticked at first. Removing other rows must leave
// the preview alone; removing the previewed row must empty it.
TEST_F(ListFormTest, RemovingThePreviewedRowEmptiesThePreviewRemovingOthersKeepsIt) {
  const QString a = WriteStill("a.gif", 20, 10);
  AddRow(a, false);
  AddRow(WriteStill("b.gif", 30, 10), true);
  AddRow(WriteStill("c.gif", 40, 10), false);
  List().HighlightRow(0);
  ASSERT_EQ(Inside().Preview().ShownPath(), a);

  Inside().ImageList().ClickRemove();  // removes b only
  EXPECT_EQ(Model().Count(), 2);
  EXPECT_EQ(Inside().Preview().ShownPath(), a);
  EXPECT_TRUE(tImage32Preview()->isVisible());
  EXPECT_EQ(sLabelName()->text(), a);
  // The removed row came after the highlighted one, so the highlight's index does not change.
  EXPECT_EQ(List().HighlightedRow(), 0) << "the highlight stays on its row";

  Model().SetTicked(0, true);
  Inside().ImageList().ClickRemove();  // removes the previewed row
  EXPECT_EQ(Model().Count(), 1);
  EXPECT_FALSE(tImage32Preview()->isVisible());
  EXPECT_TRUE(Inside().Preview().ShownPath().isEmpty());
  EXPECT_EQ(sLabelName()->text(), QStringLiteral("Preview Image"));
  EXPECT_TRUE(sLabelProperties()->text().isEmpty());
  EXPECT_TRUE(sLabelScale()->text().isEmpty());
  // A row is left and none is highlighted: the hint invites a click.
  EXPECT_EQ(List().HighlightedRow(), -1);
  // The hint appears only while rows remain; compare Clear, where it stays empty.
  EXPECT_EQ(sLabelHint()->text(), QStringLiteral("Click on the list to preview an image"));
}

// ---- Remove duplications ----

struct TDuplicateCase {
  const char* Name;
  QStringList Before;
  QStringList After;
  // The exact text of the information box that follows the command.
  const char* Message;
};

void PrintTo(const TDuplicateCase& c, std::ostream* os) { *os << c.Name; }

class RemoveDuplications : public ListFormTest, public ::testing::WithParamInterface<TDuplicateCase> {};

// The first row of each path is kept with its own tick, and later rows of that path go whatever
// their tick is. In ManyRepeats, "B" stays unticked even though a later "B" was ticked.
TEST_P(RemoveDuplications, KeepsTheFirstRowOfEachPath) {
  const TDuplicateCase& c = GetParam();
  AddRows(c.Before);
  Removeduplications1()->trigger();
  EXPECT_EQ(Rows(), c.After);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Kind, TMessageKind::Information);
  EXPECT_EQ(Messages[0].Buttons, TButtons::Ok);
  EXPECT_EQ(Messages[0].Text, QString::fromLatin1(c.Message));
  // Columns come from the caption (RowNamedBy), so equal captions share values. This checks that
  // the columns stayed with their rows, not which duplicate survived.
  for (int i = 0; i < Model().Count(); ++i) {  // sub-items stay with their rows
    EXPECT_EQ(tarnwell::ui::SubItems(Model(), i), SubItemsNamedBy(Model().PathText(i)));
  }
}

// Paths differing only in letter case both stay, and the box then says there are no duplicates, as
// it does for a single row.
INSTANTIATE_TEST_SUITE_P(
    List, RemoveDuplications,
    ::testing::Values(
        TDuplicateCase{"ABAC",
                       {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A*"), QStringLiteral("C")},
                       {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                       "Duplications removed!"},
        TDuplicateCase{"ManyRepeats",
                       {QStringLiteral("A*"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("B*"),
                        QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B")},
                       {QStringLiteral("A*"), QStringLiteral("B"), QStringLiteral("C")},
                       "Duplications removed!"},
        TDuplicateCase{"LetterCaseCounts",
                       {QStringLiteral("/gifs/Cat.gif"), QStringLiteral("/gifs/cat.gif*")},
                       {QStringLiteral("/gifs/Cat.gif"), QStringLiteral("/gifs/cat.gif*")},
                       "There are no duplicates!"},
        TDuplicateCase{"OneRow", {QStringLiteral("A")}, {QStringLiteral("A")}, "There are no duplicates!"}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Sort by name ----

struct TSortCase {
  const char* Name;
  QStringList Before;
  // The expected rows after sorting, in Rows() notation.
  QStringList After;
};

void PrintTo(const TSortCase& c, std::ostream* os) { *os << c.Name; }

class SortByName : public ListFormTest, public ::testing::WithParamInterface<TSortCase> {};

// The natural order of the paths as the list shows them, in one change; rows of
// one path keep their order, ticks and other columns go with their rows.
TEST_P(SortByName, PutsThePathsInNaturalOrder) {
  const TSortCase& c = GetParam();
  AddRows(c.Before);
  QSignalSpy changes(&Model(), &tarnwell::ui::TImageListModel::Changed);
  Sortbyname1()->trigger();
  EXPECT_EQ(Rows(), c.After);
  // An order that is already correct, including an empty list, must emit no change; any other
  // order emits exactly one.
  EXPECT_EQ(changes.count(), c.Before == c.After ? 0 : 1);
  for (int i = 0; i < Model().Count(); ++i) {
    EXPECT_EQ(tarnwell::ui::SubItems(Model(), i), SubItemsNamedBy(Model().PathText(i)));
  }
  EXPECT_TRUE(Messages.empty());
}

// As the cases show, digit runs compare by value (img2 before img10, img2 level with img02x),
// letter case is set aside, and "/" sorts before space and "-". Rows of one path keep their order,
// so img2* stays ahead of img2.
INSTANTIATE_TEST_SUITE_P(
    List, SortByName,
    ::testing::Values(
        TSortCase{"NumbersByTheirValue",
                  {"/gifs/img10.gif", "/gifs/img2.gif*", "/gifs/img1.gif", "/gifs/img02x.gif"},
                  {"/gifs/img1.gif", "/gifs/img2.gif*", "/gifs/img02x.gif", "/gifs/img10.gif"}},
        TSortCase{"LetterCaseAside", {"/gifs/b.gif", "/gifs/A.gif*", "/gifs/a2.gif"},
                  {"/gifs/A.gif*", "/gifs/a2.gif", "/gifs/b.gif"}},
        TSortCase{"FolderByFolder", {"/gifs/a-b.gif", "/gifs/a/b.gif", "/gifs/a b.gif"},
                  {"/gifs/a/b.gif", "/gifs/a b.gif", "/gifs/a-b.gif"}},
        TSortCase{"OnePathKeepsItsOrder", {"/gifs/x.gif", "/gifs/img2.gif*", "/gifs/img10.gif*", "/gifs/img2.gif"},
                  {"/gifs/img2.gif*", "/gifs/img2.gif", "/gifs/img10.gif*", "/gifs/x.gif"}},
        TSortCase{"AlreadySorted", {"/gifs/1.gif", "/gifs/2.gif"}, {"/gifs/1.gif", "/gifs/2.gif"}},
        TSortCase{"EmptyList", {}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// In natural order b9 comes before b10, so the highlighted b10 moves from row 0 to row 1. The
// highlight and the 30-pixel preview must follow it.
TEST_F(ListFormTest, SortingKeepsTheHighlightOnItsRowAndThePreview) {
  const QString b = WriteStill("b10.gif", 30, 10);
  AddRow(b);
  AddRow(WriteStill("b9.gif", 20, 10));
  List().HighlightRow(0);
  ASSERT_EQ(Inside().Preview().ShownPath(), b);
  Sortbyname1()->trigger();
  EXPECT_EQ(Captions().back(), b);
  EXPECT_EQ(List().HighlightedRow(), 1);
  EXPECT_EQ(Inside().Preview().ShownPath(), b);
  EXPECT_EQ(tImage32Preview()->Image().width(), 30);
  EXPECT_TRUE(Messages.empty());
}

// ---- Moves ----

enum class TDirection { Up, Down };

struct TMoveCase {
  const char* Name;
  TDirection Direction;
  // The rows before the move, in Rows() notation.
  QStringList Before;
  QStringList After;
};

void PrintTo(const TMoveCase& c, std::ostream* os) { *os << c.Name; }

class MoveCommands : public ListFormTest, public ::testing::WithParamInterface<TMoveCase> {};

TEST_P(MoveCommands, MoveEveryTickedRowByOnePlace) {
  const TMoveCase& c = GetParam();
  AddRows(c.Before);
  QSignalSpy changes(&Model(), &tarnwell::ui::TImageListModel::Changed);
  if (c.Direction == TDirection::Up) {
    Inside().ImageList().ClickMoveUp();
  } else {
    Inside().ImageList().ClickMoveDown();
  }
  EXPECT_EQ(Rows(), c.After);
  // Cases where nothing moves may emit no change, but no move may take more than one.
  EXPECT_LE(changes.count(), 1);
  for (int i = 0; i < Model().Count(); ++i) {  // all three sub-items move with their rows
    EXPECT_EQ(tarnwell::ui::SubItems(Model(), i), SubItemsNamedBy(Model().PathText(i)));
  }
}

// No row is ticked, so neither direction has anything to move.
const QStringList kAbcd = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};

// A run of adjacent ticked rows moves as one block, and separate ticked rows each move one place.
// If any ticked row is already at the edge, nothing moves, not even the ticked rows that could.
INSTANTIATE_TEST_SUITE_P(
    List, MoveCommands,
    ::testing::Values(
        TMoveCase{"UpRunMovesTogether", TDirection::Up,
                  {QStringLiteral("A"), QStringLiteral("B*"), QStringLiteral("C*"), QStringLiteral("D")},
                  {QStringLiteral("B*"), QStringLiteral("C*"), QStringLiteral("A"), QStringLiteral("D")}},
        TMoveCase{"DownApart", TDirection::Down,
                  {QStringLiteral("A*"), QStringLiteral("B"), QStringLiteral("C*"), QStringLiteral("D")},
                  {QStringLiteral("B"), QStringLiteral("A*"), QStringLiteral("D"), QStringLiteral("C*")}},
        TMoveCase{"UpApart", TDirection::Up,
                  {QStringLiteral("A"), QStringLiteral("B*"), QStringLiteral("C"), QStringLiteral("D*"),
                   QStringLiteral("E")},
                  {QStringLiteral("B*"), QStringLiteral("A"), QStringLiteral("D*"), QStringLiteral("C"),
                   QStringLiteral("E")}},
        TMoveCase{"DownRunMovesTogether", TDirection::Down,
                  {QStringLiteral("A"), QStringLiteral("B*"), QStringLiteral("C*"), QStringLiteral("D")},
                  {QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("B*"), QStringLiteral("C*")}},
        TMoveCase{"UpNothingWhenFirstTicked", TDirection::Up,
                  {QStringLiteral("A*"), QStringLiteral("B"), QStringLiteral("C*"), QStringLiteral("D")},
                  {QStringLiteral("A*"), QStringLiteral("B"), QStringLiteral("C*"), QStringLiteral("D")}},
        TMoveCase{"DownNothingWhenLastTicked", TDirection::Down,
                  {QStringLiteral("A*"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D*")},
                  {QStringLiteral("A*"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D*")}},
        TMoveCase{"UpNothingWithoutTicks", TDirection::Up, kAbcd, kAbcd},
        TMoveCase{"DownNothingWithoutTicks", TDirection::Down, kAbcd, kAbcd},
        TMoveCase{"UpNothingOnOneRow", TDirection::Up, {QStringLiteral("A*")}, {QStringLiteral("A*")}},
        TMoveCase{"DownNothingOnOneRow", TDirection::Down, {QStringLiteral("A*")}, {QStringLiteral("A*")}},
        TMoveCase{"UpOnEmptyList", TDirection::Up, {}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Of 300 rows, only row 250 is ticked. After the move it sits at index 249, and the scroll bar
// must keep its value.
TEST_F(ListFormTest, AMoveKeepsTheListScrolledWhereItWas) {
  for (int i = 0; i < 300; ++i) {
    AddRow(QStringLiteral("row %1").arg(i), i == 250);
  }
  // The view must know its new rows before scrollTo can reach row 250.
  QApplication::processEvents();  // the list takes in its new rows
  sListViewImages()->scrollTo(Model().index(250, 0));
  QApplication::processEvents();
  const int scrolled = sListViewImages()->verticalScrollBar()->value();
  // A value of 0 would make the final comparison pass even if the move reset the scroll.
  ASSERT_GT(scrolled, 0);
  Inside().ImageList().ClickMoveUp();
  QApplication::processEvents();
  EXPECT_EQ(Model().PathText(249), QStringLiteral("row 250"));
  EXPECT_EQ(sListViewImages()->verticalScrollBar()->value(), scrolled);
}

// A move drops the highlight and the shown path but keeps the picture, which is 30 pixels wide
// from b. Highlighting b's new row loads it again, and it plays.
TEST_F(ListFormTest, AfterAMoveNoRowIsHighlightedAndHighlightingThePreviewedFileLoadsItAgain) {
  const QString a = WriteStill("a.gif", 20, 10);
  const QString b = WriteAnimation("b.gif", 2, 30, 10);
  AddRow(a, false);
  AddRow(b, true);
  List().HighlightRow(1);
  ASSERT_EQ(Inside().Preview().ShownPath(), b);

  Inside().ImageList().ClickMoveUp();
  EXPECT_EQ(Captions(), (QStringList{b, a}));
  EXPECT_EQ(List().HighlightedRow(), -1);
  EXPECT_TRUE(Inside().Preview().ShownPath().isEmpty());
  EXPECT_TRUE(tImage32Preview()->isVisible());  // the picture stays
  EXPECT_EQ(tImage32Preview()->Image().width(), 30);

  List().HighlightRow(0);
  EXPECT_EQ(Inside().Preview().ShownPath(), b);
  EXPECT_TRUE(ImageAnimatedGIF()->IsPlaying());
}

// ---- The grid and the tint ----

TEST_F(ListFormTest, ShowGridSwitchesTheGridLinesWithItsCheckMark) {
  // The grid starts on, so the first trigger clears both the check mark and the lines.
  MenuItemShowgrid()->trigger();
  EXPECT_FALSE(MenuItemShowgrid()->isChecked());
  EXPECT_FALSE(sListViewImages()->showGrid());
  MenuItemShowgrid()->trigger();
  EXPECT_TRUE(sListViewImages()->showGrid());
}

// Seven rows with empty size cells are sampled in column 3, 25 pixels in from its edge, at each
// row's vertical centre. The test expects a white base, and 96 per cent of 255 (244.8) is asserted
// to be 245.
TEST_F(ListFormTest, EverySecondRowIsTintedTo96PerCentOfTheBackground) {
  MenuItemShowgrid()->trigger();  // no grid lines across the sampled points
  for (int i = 0; i < 7; ++i) {  // no size: an empty cell, plain background there
    std::vector<tarnwell::ui::TImageRow> row;
    row.push_back(tarnwell::ui::MakeRow(QStringLiteral("row %1").arg(i + 1), true, 0, 0, 0, std::nullopt));
    Model().Append(std::move(row));
  }
  QApplication::processEvents();
  const QImage shot = sListViewImages()->viewport()->grab().toImage();
  const QColor white(255, 255, 255);
  const QColor tint(245, 245, 245);
  ASSERT_EQ(tarnwell::ui::ScaleColor(white, 96), tint);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i + 1);
    const QRect cell = sListViewImages()->visualRect(Model().index(i, 0));
    // sectionViewportPosition gives column 3's left edge in viewport coordinates, the same
    // coordinates as the grabbed image.
    const QPoint inFileSizeColumn(sListViewImages()->horizontalHeader()->sectionViewportPosition(3) + 25,
                                  cell.center().y());
    // Rows with odd i are the second, fourth and sixth rows, which are the tinted ones. The first
    // row is plain.
    EXPECT_EQ(shot.pixelColor(inFileSizeColumn), i % 2 == 1 ? tint : white);
  }
}

}  // namespace
