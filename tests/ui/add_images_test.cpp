// The three ways GIF files come into the list — the Add image dialog, the Add
// folder picker and a drop — and the loading job that reads them into rows.
#include "window_fixture.h"

#include "jobs/job_texts.h"

#include <QLineEdit>

#include <sys/stat.h>

#include <filesystem>

namespace {

using tarnwell::test_support::GifImage;
using tarnwell::test_support::TStatusShown;
using tarnwell::test_support::TypeIntoFileDialog;
using tarnwell::test_support::WhenModalShows;
namespace fs = std::filesystem;

class AddImages : public WindowJobsTest {
 protected:
  void SetUp() override {
    WindowJobsTest::SetUp();
    // A folder as people have them: GIF files in all letter cases, a hidden
    // one, a file of another kind, a folder that looks like a GIF, and a
    // subfolder whose files are not the folder's own. Names with spaces and
    // non-ASCII letters.
    fs::create_directories(Folder.Path() / "Bilder mit Ä");
    fs::create_directories(Folder.Path() / "Bilder mit Ä" / "sub");
    fs::create_directories(Folder.Path() / "Bilder mit Ä" / "folder.gif");
    a_ = Gif("Bilder mit Ä/a Grüße.gif", tarnwell::test_support::MixedAnimation());
    b_ = Gif("Bilder mit Ä/B.GIF", tarnwell::test_support::SingleFrame(120, 80, 2));
    c_ = Gif("Bilder mit Ä/c.Gif", tarnwell::test_support::SingleFrame(7, 5, 3));
    Gif("Bilder mit Ä/.hidden.gif", tarnwell::test_support::SingleFrame(4, 4, 4));
    Gif("Bilder mit Ä/sub/inner.gif", tarnwell::test_support::SingleFrame(4, 4, 5));
    tarnwell::test_support::WriteBytes(Folder.File("Bilder mit Ä/notes.txt"), {'n', 'o'});
    folder_ = QString::fromStdString(Folder.File("Bilder mit Ä"));
  }

  QString RowOf(const std::string& path, const char* frames, const char* dimensions) const {
    return QString::fromStdString(path) + " | " + frames + " | " + dimensions + " | " +
           QString::fromStdString(tarnwell::jobs::FileSizeText(static_cast<std::int64_t>(fs::file_size(path)))) +
           " | ticked";
  }

  std::string a_, b_, c_;
  QString folder_;
};

TEST_F(AddImages, AddImageDialogShowsAndTakesGifFilesInAnyLetterCaseInItsOrder) {
  bool shownAll = false;
  const auto watch = WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
    dialog.setDirectory(folder_);
    // The files the dialog lists under its GIF filter, once it has read the folder.
    const auto listed = [&dialog] {
      QStringList names;
      for (const QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
        const QModelIndex root = view->rootIndex();
        for (int i = 0; i < view->model()->rowCount(root); ++i) {
          names << view->model()->index(i, 0, root).data().toString();
        }
      }
      return names;
    };
    shownAll = tarnwell::test_support::WaitForUi([&] {
      const QStringList names = listed();
      return names.contains("B.GIF") && names.contains("c.Gif") && names.contains("a Grüße.gif");
    });
    EXPECT_FALSE(listed().contains("notes.txt"));
    TypeIntoFileDialog(dialog, "\"c.Gif\" \"a Grüße.gif\" \"B.GIF\"");
  });
  Addimage1()->trigger();  // File > Add image clicks the button
  ASSERT_TRUE(WaitForJobEnd());
  EXPECT_TRUE(shownAll);
  EXPECT_EQ(Rows(), QStringList({RowOf(c_, "1", "7 x 5"), RowOf(a_, "3", "64 x 48"), RowOf(b_, "1", "120 x 80")}));
  EXPECT_TRUE(Messages.empty());
}

TEST_F(AddImages, CancellingTheDialogOrThePickerAddsNothing) {
  for (QPushButton* command : {static_cast<QPushButton*>(sBitBtnAddImage()),
                               static_cast<QPushButton*>(sBitBtnAddFolder())}) {
    const auto watch = WhenModalShows<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    command->click();
  }
  EXPECT_FALSE(Inside().JobRunning());
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_TRUE(Messages.empty());
}

TEST_F(AddImages, AddFolderTakesTheFoldersOwnVisibleGifFiles) {
  const auto watch = WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
    TypeIntoFileDialog(dialog, folder_);
  });
  Addfolder1()->trigger();  // File > Add folder clicks the button
  ASSERT_TRUE(WaitForJobEnd());
  // In natural order, letter case aside: "a Grüße.gif", "B.GIF", "c.Gif"; no
  // hidden file, no subfolder's file, no folder named like a GIF.
  EXPECT_EQ(Rows(), QStringList({RowOf(a_, "3", "64 x 48"), RowOf(b_, "1", "120 x 80"), RowOf(c_, "1", "7 x 5")}));
  EXPECT_TRUE(Messages.empty());
}

TEST_F(AddImages, AFolderWithoutGifFilesIsAWarning) {
  const QString empty = QString::fromStdString(Folder.File("Bilder mit Ä/sub/empty"));
  fs::create_directories(empty.toStdString());
  const auto watch = WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
    TypeIntoFileDialog(dialog, empty);
  });
  sBitBtnAddFolder()->click();
  EXPECT_FALSE(Inside().JobRunning());
  ASSERT_EQ(Messages.size(), 1U);
  EXPECT_EQ(Messages[0].Text, QStringLiteral("Could not found any GIF images!"));
  EXPECT_EQ(Messages[0].Kind, tarnwell::ui::TMessageKind::Warning);
  EXPECT_EQ(Messages[0].Parent, Form.get());
}

// A mix keeps the drop's order, a folder's files take its place, a hidden GIF
// dropped by itself is taken and other files are passed over.
TEST_F(AddImages, DropTakesFilesAndFoldersInTheDropsOrder) {
  const std::string hidden = Gif(".alone.gif", tarnwell::test_support::SingleFrame(9, 9, 8));
  const std::string other = Gif("other.GIF", tarnwell::test_support::SingleFrame(3, 2, 9));
  ASSERT_TRUE(DropOnList({QString::fromStdString(hidden), folder_, Folder.File("Bilder mit Ä/notes.txt").c_str(),
                          QString::fromStdString(other)}));
  ASSERT_TRUE(WaitForJobEnd());
  EXPECT_EQ(Rows(), QStringList({RowOf(hidden, "1", "9 x 9"), RowOf(a_, "3", "64 x 48"), RowOf(b_, "1", "120 x 80"),
                                 RowOf(c_, "1", "7 x 5"), RowOf(other, "1", "3 x 2")}));
  EXPECT_TRUE(Messages.empty());
}

TEST_F(AddImages, ADropWithoutGifFilesIsAWarning) {
  ASSERT_TRUE(DropOnList({Folder.File("Bilder mit Ä/notes.txt").c_str(), Folder.File("Bilder mit Ä/folder.gif").c_str()}));
  EXPECT_FALSE(Inside().JobRunning());
  ASSERT_EQ(Messages.size(), 1U);
  EXPECT_EQ(Messages[0].Text, QStringLiteral("Could not found any GIF images!"));
}

// The status shows each file with its share of the list (entries without the
// extension count in the total); the gauge drops to 0 without text as soon as
// the file's row is added; afterwards the status line is back at rest.
TEST_F(AddImages, ReadingShowsEachFileAndLeavesTheStatusLineAtRest) {
  FollowEveryReport();
  bool busyWhileReading = true;
  OnStatusShown = [&](const TStatusShown&) {
    busyWhileReading = busyWhileReading && sBitBtnStart()->text() == "Stop" &&
                       sLabelFXProcessing()->text() == "Reading image:" &&
                       !sBitBtnAddImage()->isEnabled() && !sListViewImages()->isEnabled();
  };
  const std::string notes = Folder.File("Bilder mit Ä/notes.txt");
  ASSERT_TRUE(Inside().StartReading({a_, notes, b_, c_}));
  ASSERT_TRUE(WaitForJobEnd());
  EXPECT_TRUE(busyWhileReading);
  EXPECT_EQ(ProgressValues, (std::vector<int>{25, 0, 75, 0, 100, 0}));
  ASSERT_EQ(StatusShown.size(), 3U);
  const int percents[] = {25, 75, 100};
  const std::string paths[] = {a_, b_, c_};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(StatusShown[i].Text, QString::fromStdString(paths[i]));
    EXPECT_EQ(StatusShown[i].Progress, percents[i]);
    EXPECT_TRUE(StatusShown[i].PercentShown);
  }
  EXPECT_EQ(Rows().size(), 3);
  EXPECT_TRUE(sLabelFXCurrentImage()->isHidden());
  EXPECT_TRUE(sLabelFXProcessing()->isHidden());
  EXPECT_EQ(sLabelFXProcessing()->text(), QStringLiteral("Processing:"));
  EXPECT_EQ(sGaugeProcess()->value(), 0);
  EXPECT_FALSE(sGaugeProcess()->isTextVisible());
  EXPECT_TRUE(sListViewImages()->isEnabled());
  EXPECT_TRUE(sListViewImages()->updatesEnabled());
  EXPECT_EQ(sBitBtnStart()->text(), QStringLiteral("Start"));
}

// A file the library cannot open still gets a row, and one whose file is gone
// by the time it is read gets a row without a size; reading goes on.
TEST_F(AddImages, UnreadableAndVanishedFilesStillGetRows) {
  const std::string text = Folder.File("text.gif");
  tarnwell::test_support::WriteBytes(text, {'h', 'e', 'l', 'l', 'o'});
  const std::string gone = Folder.File("gone.gif");
  AddRows({text, gone, b_});
  EXPECT_EQ(Rows(), QStringList({QString::fromStdString(text) + " | 0 | 0 x 0 | 5 | ticked",
                                 QString::fromStdString(gone) + " | 0 | 0 x 0 |  | ticked",
                                 RowOf(b_, "1", "120 x 80")}));
  EXPECT_TRUE(Messages.empty());
}

// Start during a reading stops it at once, without a question: the file being
// read is completed, the rest passed over.
TEST_F(AddImages, StartDuringReadingStopsAfterTheCurrentFile) {
  FollowEveryReport();
  OnStatusShown = [&](const TStatusShown& shown) {
    if (shown.Text == QString::fromStdString(c_)) {
      sBitBtnStart()->click();
    }
  };
  AddRows({a_, b_, c_, a_, b_});
  EXPECT_EQ(Rows().size(), 3);
  EXPECT_TRUE(Messages.empty());
  EXPECT_FALSE(Inside().IsReading());
  EXPECT_EQ(sBitBtnStart()->text(), QStringLiteral("Start"));
}

// One job at a time: while a job runs, a drop is refused and the two
// commands start nothing, even though Start stays usable.
TEST_F(AddImages, NothingIsAddedWhileAJobRuns) {
  bool dropTaken = true;
  bool dialogShown = false;
  OnStatusShown = [&](const TStatusShown& shown) {
    if (shown.Text != QString::fromStdString(a_)) {
      return;
    }
    dropTaken = DropOnList({QString::fromStdString(b_)});
    const auto watch = WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
      dialogShown = true;
      dialog.reject();
    });
    sBitBtnAddImage()->click();
    sBitBtnAddFolder()->click();
  };
  AddRows({a_});
  EXPECT_FALSE(dropTaken);
  EXPECT_FALSE(dialogShown);
  EXPECT_EQ(Rows().size(), 1);
}

}  // namespace
