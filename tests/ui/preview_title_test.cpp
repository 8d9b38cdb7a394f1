// The preview's title (FitNameLabel) and its empty-area hint (UpdatePreviewHint).
#include "list_fixture.h"

#include "ui/job_thread.h"



#include <QLabel>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

const QString kHint = QStringLiteral("Click on the list to preview an image");

class FitNameLabelTest : public ListFormTest {
 protected:
  // Previews a small GIF written at `name` under the test's folder (folders made
  // as needed); returns its whole path.
  QString PreviewFileAt(const std::string& name) {
    std::filesystem::create_directories(std::filesystem::path(Folder.File(name)).parent_path());
    const QString path = WriteStill(name, 8, 8);
    AddRow(path);
    List().HighlightRow(Model().Count() - 1);
    EXPECT_EQ(Inside().Preview().ShownPath(), path);
    return path;
  }

  // The room the title bar gives the path: what the check box and the buttons
  // leave.
  int Available() const { return sLabelName()->contentsRect().width(); }

  // Width the name label's text takes.
  int WidthOf(const QString& text) const { return sLabelName()->fontMetrics().horizontalAdvance(text); }

  // Checks the caption is the head, "... " and the longest tail of path that fits.
  void ExpectShortenedToTheLongestTail(const QString& path) {
    const QString caption = sLabelName()->text();
    ASSERT_TRUE(caption.startsWith(path.left(12) + QStringLiteral("... "))) << caption.toStdString();
    const QString tail = caption.mid(16);
    EXPECT_TRUE(path.endsWith(tail));
    EXPECT_LE(WidthOf(caption), Available());
    const QString oneMore = path.left(12) + QStringLiteral("... ") + path.right(tail.size() + 1);
    EXPECT_GT(WidthOf(oneMore), Available()) << "a longer tail would have fit";
    EXPECT_TRUE(sLabelName()->isVisible());
  }
};

TEST_F(FitNameLabelTest, EmptyPathShowsPreviewImage) {
  Inside().Preview().FitNameLabel();  // nothing previewed yet
  EXPECT_EQ(sLabelName()->text(), QStringLiteral("Preview Image"));
  // Between the check box and the buttons.
  EXPECT_GT(sLabelName()->x(), sCheckBoxShowPreviewDuringConversion()->geometry().right());
  EXPECT_LT(sLabelName()->geometry().right(), sBitBtnPreviewPrev()->x());
}

TEST_F(FitNameLabelTest, ShortPathIsShownWhole) {
  const QString path = PreviewFileAt("cat.gif");
  Inside().Preview().FitNameLabel();
  EXPECT_EQ(sLabelName()->text(), path);
}

TEST_F(FitNameLabelTest, LongPathKeepsItsHeadAndTheLongestTailThatFits) {
  EXPECT_GE(Available(), 200);
  // One long file name (backslashes are letters of a name here).
  const QString path =
      PreviewFileAt("C:\\Documents and Settings\\someone\\My Documents\\Pictures\\Animations\\holiday-2009-beach.gif");
  Inside().Preview().FitNameLabel();
  ExpectShortenedToTheLongestTail(path);
  EXPECT_TRUE(sLabelName()->text().endsWith(QStringLiteral("holiday-2009-beach.gif")));
}

TEST_F(FitNameLabelTest, WiderWindowShowsMoreOfTheTail) {
  // A folder name of 40 letters makes the path too long for the narrow window.
  const QString path = PreviewFileAt(
      "home/someone/pictures/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/animations/a-long-file-name-of-an-animation.gif");
  Inside().Preview().FitNameLabel();
  const qsizetype narrowTail = sLabelName()->text().size();
  ASSERT_TRUE(ResizeTo(Form->width() + 200));  // the label is fitted anew
  ExpectShortenedToTheLongestTail(path);
  EXPECT_GT(sLabelName()->text().size(), narrowTail);
}

struct THintCase {
  const char* Name;
  int Rows;
  bool Highlighted;
  bool Converting;
  bool Hint;
};

void PrintTo(const THintCase& c, std::ostream* os) { *os << c.Name; }

class PreviewHint : public MainFormTest, public ::testing::WithParamInterface<THintCase> {};

// A job that does nothing but wait until it is asked to stop (the window stops it
// when it goes).
class THeldJob final : public tarnwell::ui::TJobThread {
 protected:
  void Work() override {
    while (!isInterruptionRequested()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

TEST_P(PreviewHint, ShownOnlyForAListWithRowsButNoHighlightWhileNotConverting) {
  const THintCase& c = GetParam();
  std::vector<tarnwell::ui::TImageRow> rows;
  for (int i = 0; i < c.Rows; ++i) {
    rows.push_back(tarnwell::ui::MakeRow(QStringLiteral("C:\\gifs\\%1.gif").arg(i)));
  }
  Inside().ImageList().Model().Append(std::move(rows));
  if (c.Highlighted) {
    Inside().ImageList().HighlightRow(0);
  }
  if (c.Converting) {
    ASSERT_TRUE(Inside().StartJob(std::make_unique<THeldJob>(), tarnwell::ui::TBusyKind::Conversion));
    ASSERT_TRUE(Inside().IsConverting());
  }
  Inside().UpdatePreviewHint();
  EXPECT_EQ(sLabelHint()->text(), c.Hint ? kHint : QString());
}

INSTANTIATE_TEST_SUITE_P(MainForm, PreviewHint,
                         ::testing::Values(THintCase{"EmptyList", 0, false, false, false},
                                           THintCase{"RowsNoHighlight", 2, false, false, true},
                                           THintCase{"RowHighlighted", 2, true, false, false},
                                           THintCase{"Converting", 2, false, true, false},
                                           THintCase{"EmptyListConverting", 0, false, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
