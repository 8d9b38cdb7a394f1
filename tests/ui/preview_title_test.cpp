// The preview's title (FitNameLabel) and its empty-area hint (UpdatePreviewHint).
#include "form_fixture.h"

#include "ui/toolkit/list_view.h"
#include "ui/toolkit/panel.h"

#include <QLabel>

namespace {

const QString kHint = QStringLiteral("Click on the list to preview an image");

class FitNameLabelTest : public MainFormTest {
 protected:
  int Available() const { return Form->sPanel5->width() - (Form->sPanel11->width() + 30); }

  // Width the name label takes for a text, measured as the label sizes itself.
  int WidthOf(const QString& text) const {
    QLabel probe;
    probe.setFont(Form->sLabelName->font());
    probe.setText(text);
    probe.adjustSize();
    return probe.width();
  }

  // Checks the caption is the head, "... " and the longest tail of path that fits.
  void ExpectShortenedToTheLongestTail(const QString& path) {
    const QString caption = Form->sLabelName->text();
    ASSERT_TRUE(caption.startsWith(path.left(12) + QStringLiteral("... "))) << caption.toStdString();
    const QString tail = caption.mid(16);
    EXPECT_TRUE(path.endsWith(tail));
    EXPECT_LE(Form->sLabelName->width(), Available());
    const QString oneMore = path.left(12) + QStringLiteral("... ") + path.right(tail.size() + 1);
    EXPECT_GT(WidthOf(oneMore), Available()) << "a longer tail would have fit";
    EXPECT_TRUE(Form->sLabelName->isVisible());
  }
};

TEST_F(FitNameLabelTest, EmptyPathShowsPreviewImage) {
  Form->PreviewFileName.clear();
  Form->FitNameLabel();
  EXPECT_EQ(Form->sLabelName->text(), QStringLiteral("Preview Image"));
  EXPECT_EQ(Form->sLabelName->pos(), QPoint(26, 10));
}

TEST_F(FitNameLabelTest, ShortPathIsShownWhole) {
  Form->PreviewFileName = QStringLiteral("C:\\gifs\\cat.gif");
  Form->FitNameLabel();
  EXPECT_EQ(Form->sLabelName->text(), Form->PreviewFileName);
}

TEST_F(FitNameLabelTest, LongPathKeepsItsHeadAndTheLongestTailThatFits) {
  EXPECT_EQ(Available(), 238);
  const QString path =
      QStringLiteral("C:\\Documents and Settings\\someone\\My Documents\\Pictures\\Animations\\holiday-2009-beach.gif");
  Form->PreviewFileName = path;
  Form->FitNameLabel();
  ExpectShortenedToTheLongestTail(path);
  EXPECT_TRUE(Form->sLabelName->text().endsWith(QStringLiteral("holiday-2009-beach.gif")));
}

TEST_F(FitNameLabelTest, WiderWindowShowsMoreOfTheTail) {
  const QString path = QStringLiteral("/home/someone/pictures/") + QString(40, QLatin1Char('x')) +
                       QStringLiteral("/animations/a-long-file-name-of-an-animation.gif");
  Form->PreviewFileName = path;
  Form->FitNameLabel();
  const qsizetype narrowTail = Form->sLabelName->text().size();
  ASSERT_TRUE(ResizeToOuterWidth(978));  // ResizeMainForm fits the label anew
  ExpectShortenedToTheLongestTail(path);
  EXPECT_GT(Form->sLabelName->text().size(), narrowTail);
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

TEST_P(PreviewHint, ShownOnlyForAListWithRowsButNoHighlightWhileNotConverting) {
  const THintCase& c = GetParam();
  std::vector<tarnwell::ui::TImageRow> rows;
  for (int i = 0; i < c.Rows; ++i) {
    rows.push_back(tarnwell::ui::MakeRow(QStringLiteral("C:\\gifs\\%1.gif").arg(i)));
  }
  Form->ImageListModel->Append(std::move(rows));
  if (c.Highlighted) {
    Form->sListViewImages->HighlightRow(0);
  }
  Form->IsConverting = c.Converting;
  Form->UpdatePreviewHint();
  EXPECT_EQ(Form->sPanelContent->Caption(), c.Hint ? kHint : QString());
}

INSTANTIATE_TEST_SUITE_P(MainForm, PreviewHint,
                         ::testing::Values(THintCase{"EmptyList", 0, false, false, false},
                                           THintCase{"RowsNoHighlight", 2, false, false, true},
                                           THintCase{"RowHighlighted", 2, true, false, false},
                                           THintCase{"Converting", 2, false, true, false},
                                           THintCase{"EmptyListConverting", 0, false, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
