// The image list's model on its own: the texts it makes from its rows' values,
// one change for each command, and what it keeps of views' indexes across a change.
// Qt's model tester watches every model here and stops the program on any
// inconsistency it sees.
#include "form_fixture.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <functional>

namespace {

using tarnwell::ui::MakeRow;
using tarnwell::ui::TImageListModel;
using tarnwell::ui::TImageRow;

class ImageListModel : public ::testing::Test {
 protected:
  // Rows written "name" or "name*" (ticked), as the list tests write them.
  void Fill(const QStringList& rows) {
    std::vector<TImageRow> added;
    for (QString row : rows) {
      const bool ticked = row.endsWith(QLatin1Char('*'));
      if (ticked) {
        row.chop(1);
      }
      added.push_back(MakeRow(row, ticked));
    }
    Model.Append(std::move(added));
  }

  QStringList Rows() const {
    QStringList rows;
    for (int i = 0; i < Model.Count(); ++i) {
      rows << Model.PathText(i) + (Model.Row(i).Ticked ? QStringLiteral("*") : QString());
    }
    return rows;
  }

  TImageListModel Model;
  QAbstractItemModelTester Tester{&Model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ImageListModel, MakesTheTextsOfEveryColumnFromTheRowsValues) {
  const struct {
    TImageRow Row;
    QStringList Texts;  // the four columns
  } cases[] = {
      {MakeRow(QStringLiteral("/gifs/Grüße 漢字.gif"), true, 3, 64, 48, 1536),
       {QStringLiteral("/gifs/Grüße 漢字.gif"), "3", "64 x 48", "2 KB"}},
      {MakeRow(QStringLiteral("/gifs/small.gif"), false, 1, 1, 1, 500), {"/gifs/small.gif", "1", "1 x 1", "500"}},
      {MakeRow(QStringLiteral("/gifs/big.gif"), true, 120, 16384, 2, 2621440),
       {"/gifs/big.gif", "120", "16384 x 2", "2 MB"}},
      // A file the library could not open, and one whose size could not be read.
      {MakeRow(QStringLiteral("/gifs/text.gif"), true, 0, 0, 0, 5), {"/gifs/text.gif", "0", "0 x 0", "5"}},
      {MakeRow(QStringLiteral("/gifs/gone.gif"), true, 0, 0, 0, std::nullopt), {"/gifs/gone.gif", "0", "0 x 0", ""}},
  };
  for (const auto& c : cases) {
    Model.Append({c.Row});
  }
  ASSERT_EQ(Model.Count(), 5);
  for (int row = 0; row < Model.Count(); ++row) {
    SCOPED_TRACE(row);
    QStringList texts;
    for (int column = 0; column < TImageListModel::ColumnCount; ++column) {
      texts << Model.index(row, column).data().toString();
    }
    EXPECT_EQ(texts, cases[row].Texts);
    EXPECT_EQ(Model.index(row, 0).data(Qt::CheckStateRole).toInt(),
              cases[row].Row.Ticked ? Qt::Checked : Qt::Unchecked);
    EXPECT_FALSE(Model.index(row, 1).data(Qt::CheckStateRole).isValid()) << "only the Image column has a box";
  }
  EXPECT_EQ(Model.TickedCount(), 4);
  EXPECT_EQ(Model.Snapshot()[1].Path, "/gifs/small.gif");
  EXPECT_FALSE(Model.Snapshot()[1].Ticked);

  // A click on a row's box, as a view makes it.
  EXPECT_TRUE(Model.setData(Model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(Model.Row(1).Ticked);
  EXPECT_EQ(Model.TickedCount(), 5);
  EXPECT_FALSE(Model.setData(Model.index(1, 2), Qt::Unchecked, Qt::CheckStateRole));
}

// Each command reaches the views as one notification and Changed() once; a
// command that finds nothing to do sends neither.
struct TCommandCase {
  const char* Name;
  QStringList Before;
  std::function<void(TImageListModel&)> Command;
  QStringList After;
  int Changes;  // Changed() and the one model notification: 0 or 1
};

void PrintTo(const TCommandCase& c, std::ostream* os) { *os << c.Name; }

class ImageListCommand : public ImageListModel, public ::testing::WithParamInterface<TCommandCase> {};

TEST_P(ImageListCommand, IsOneChange) {
  const TCommandCase& c = GetParam();
  Fill(c.Before);
  QSignalSpy changed(&Model, &TImageListModel::Changed);
  QSignalSpy inserted(&Model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&Model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy data(&Model, &QAbstractItemModel::dataChanged);
  QSignalSpy layout(&Model, &QAbstractItemModel::layoutChanged);
  QSignalSpy reset(&Model, &QAbstractItemModel::modelReset);
  c.Command(Model);
  EXPECT_EQ(Rows(), c.After);
  EXPECT_EQ(changed.count(), c.Changes);
  EXPECT_EQ(inserted.count() + removed.count() + data.count() + layout.count() + reset.count(), c.Changes);
  EXPECT_EQ(Model.TickedCount(), c.After.filter(QStringLiteral("*")).size());
}

const QStringList kMixed = {"a*", "b", "c*", "d", "e*"};

INSTANTIATE_TEST_SUITE_P(
    Model, ImageListCommand,
    ::testing::Values(
        TCommandCase{"AppendSeveral", {"a"}, [](TImageListModel& m) {
                       m.Append({MakeRow("b"), MakeRow("c", false), MakeRow("d")});
                     }, {"a", "b*", "c", "d*"}, 1},
        TCommandCase{"AppendNothing", {"a"}, [](TImageListModel& m) { m.Append({}); }, {"a"}, 0},
        TCommandCase{"TickOne", kMixed, [](TImageListModel& m) { m.SetTicked(1, true); },
                     {"a*", "b*", "c*", "d", "e*"}, 1},
        TCommandCase{"TickOneAlreadyTicked", kMixed, [](TImageListModel& m) { m.SetTicked(0, true); }, kMixed, 0},
        TCommandCase{"Inverse", kMixed, [](TImageListModel& m) { m.TickEveryRow(TImageListModel::TTick::Inverse); },
                     {"a", "b*", "c", "d*", "e"}, 1},
        TCommandCase{"AllWhenAllAre", {"a*", "b*"},
                     [](TImageListModel& m) { m.TickEveryRow(TImageListModel::TTick::All); }, {"a*", "b*"}, 0},
        TCommandCase{"RemoveTickedApart", kMixed, [](TImageListModel& m) { m.RemoveTicked(); }, {"b", "d"}, 1},
        TCommandCase{"RemoveTickedNone", {"a", "b"}, [](TImageListModel& m) { m.RemoveTicked(); }, {"a", "b"}, 0},
        TCommandCase{"RemoveRepeats", {"a", "b*", "a*", "b", "c"}, [](TImageListModel& m) { m.RemoveRepeats(); },
                     {"a", "b*", "c"}, 1},
        TCommandCase{"MoveUpApart", kMixed,
                     [](TImageListModel& m) {
                       m.SetTicked(0, false);  // one change of its own
                       m.MoveTicked(TImageListModel::TDirection::Up);
                     },
                     {"a", "c*", "b", "e*", "d"}, 2},
        TCommandCase{"MoveDownWhenTheLastIsTicked", kMixed,
                     [](TImageListModel& m) { m.MoveTicked(TImageListModel::TDirection::Down); }, kMixed, 0},
        TCommandCase{"Clear", kMixed, [](TImageListModel& m) { m.Clear(); }, {}, 1},
        TCommandCase{"ClearEmpty", {}, [](TImageListModel& m) { m.Clear(); }, {}, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// A view's hold on a row (its highlight, its current row) moves with the row and
// goes with it.
TEST_F(ImageListModel, IndexesViewsHoldFollowTheirRows) {
  Fill({"a", "b*", "c", "d*", "e"});
  const QPersistentModelIndex c(Model.index(2, 3));
  const QPersistentModelIndex d(Model.index(3, 0));
  Model.MoveTicked(TImageListModel::TDirection::Up);  // b, a, d, c, e
  EXPECT_EQ(c.row(), 3);
  EXPECT_EQ(c.column(), 3);
  EXPECT_EQ(d.row(), 2);
  const std::vector<std::string> removed = Model.RemoveTicked();  // a, c, e
  EXPECT_EQ(removed, (std::vector<std::string>{"b", "d"}));
  EXPECT_EQ(c.row(), 1);
  EXPECT_FALSE(d.isValid());
  EXPECT_EQ(Model.PathText(c.row()), QStringLiteral("c"));
}

}  // namespace
