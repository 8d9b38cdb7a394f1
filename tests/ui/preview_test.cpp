// The preview: the highlighted row's first frame scaled to fit with its
// properties, the animation over it with play, pause and loop, Next and
// Previous, the hover pictures, and files that cannot be shown.
#include "list_fixture.h"

#include "imaging/multi_frame_image.h"
#include "ui/job_thread.h"

#include <QAction>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

#include <atomic>

#include <cstdlib>
#include <fstream>

namespace {

using tarnwell::ui::TButtons;
using tarnwell::ui::TMessageKind;
using tarnwell::ui::TPlacement;

// ---- Scale and properties ----

// The room the preview's view is given in these tests (PinView()).
constexpr QSize kView(332, 190);

struct TScaleCase {
  const char* Name;
  int Width;
  int Height;
  // The check widens this float to double and compares exactly, so the view's scale has to come
  // out as this single-precision value.
  float Scale;
  const char* ScaleLabel;
};

// gtest prints a parameter with this function, so failures and listings show the case's name
// rather than the struct's bytes.
void PrintTo(const TScaleCase& c, std::ostream* os) { *os << c.Name; }

class PreviewScale : public ListFormTest, public ::testing::WithParamInterface<TScaleCase> {};

TEST_P(PreviewScale, ShrinksToFitNeverEnlargesAndCentres) {
  const TScaleCase& c = GetParam();
  // The view is pinned to kView so the expected scales do not depend on how the window happens to
  // lay out.
  PinView(kView);
  AddRow(WriteStill("still.gif", c.Width, c.Height));
  List().HighlightRow(0);

  EXPECT_TRUE(tImage32Preview()->isVisible());
  // This is an assert because the centring checks below measure against kView itself.
  ASSERT_EQ(tImage32Preview()->size(), kView);
  EXPECT_EQ(tImage32Preview()->Image().size(), QSize(c.Width, c.Height));
  EXPECT_EQ(tImage32Preview()->Scale(), static_cast<double>(c.Scale));
  EXPECT_EQ(sLabelScale()->text(), QString::fromLatin1(c.ScaleLabel));
  const QRect shown = tImage32Preview()->PictureRect();
  // A one-pixel tolerance allows for an odd leftover that cannot be split evenly between the two
  // sides.
  EXPECT_LE(std::abs(shown.center().x() - kView.width() / 2), 1);
  EXPECT_LE(std::abs(shown.center().y() - kView.height() / 2), 1);
}

INSTANTIATE_TEST_SUITE_P(Preview, PreviewScale,
                         ::testing::Values(TScaleCase{"SmallerThanTheView", 100, 50, 1.0F, "Scale: 100 %  "},
                                           TScaleCase{"ExactlyTheView", 332, 190, 1.0F, "Scale: 100 %  "},
                                           TScaleCase{"WideByWidth", 1000, 500, 0.332F, "Scale: 33 %  "},
                                           TScaleCase{"TallByHeight", 100, 760, 0.25F, "Scale: 25 %  "}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ListFormTest, SmallPictureIsDrawnUnscaledInTheMiddle) {
  PinView(kView);
  AddRow(WriteStill("small.gif", 100, 50));
  List().HighlightRow(0);
  // At scale 1 the picture is centred. Left is (332 - 100) / 2 = 116 and top is (190 - 50) / 2 =
  // 70.
  EXPECT_EQ(tImage32Preview()->PictureRect(), QRect(116, 70, 100, 50));
}

TEST_F(ListFormTest, PropertiesOfAStillAndOfAnAnimatedFile) {
  const QString still = WriteStill("still.gif", 100, 50);
  const QString animated = WriteAnimation("animated.gif", 3, 40, 30);
  AddRow(still);
  AddRow(animated);

  List().HighlightRow(0);
  EXPECT_EQ(sLabelProperties()->text(), QStringLiteral(" 100 x 50  |  4 BPP  |  Single image"));
  EXPECT_EQ(sLabelName()->text(), still);
  EXPECT_FALSE(Inside().Preview().IsAnimated());
  EXPECT_TRUE(ImageAnimatedGIF()->isHidden());
  EXPECT_TRUE(ImagePlayAnim2()->isHidden());
  EXPECT_TRUE(ImagePauseAnim2()->isHidden());

  List().HighlightRow(1);
  // Unlike the still's text, this one ends with a separator, and the play and pause icons are
  // placed after it.
  EXPECT_EQ(sLabelProperties()->text(), QStringLiteral(" 40 x 30  |  8 BPP  |  Animated image  |"));
  EXPECT_EQ(Inside().Preview().ShownPath(), animated);
  EXPECT_TRUE(Inside().Preview().IsAnimated());
  EXPECT_TRUE(ImageAnimatedGIF()->isVisible());
  // The icons sit 6 pixels right of the properties, 6 pixels apart.
  ASSERT_TRUE(ImagePlayAnim2()->isVisible());
  ASSERT_TRUE(ImagePauseAnim2()->isVisible());
  // The icons are positioned after the label takes its new width, so the test waits for that.
  // QRect::right() is left + width - 1, so right() + 1 is the first pixel past the label.
  ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] {
    return ImagePlayAnim2()->x() == sLabelProperties()->geometry().right() + 1 + 6;
  }));
  EXPECT_EQ(ImagePauseAnim2()->x(), ImagePlayAnim2()->geometry().right() + 1 + 6);
  // The label is at least as wide as its text needs, so none of the properties are clipped.
  EXPECT_GE(sLabelProperties()->width(), sLabelProperties()->sizeHint().width());

  // Back to the still file: its properties, no animation.
  List().HighlightRow(0);
  EXPECT_EQ(sLabelProperties()->text(), QStringLiteral(" 100 x 50  |  4 BPP  |  Single image"));
  EXPECT_FALSE(Inside().Preview().IsAnimated());
  EXPECT_TRUE(ImageAnimatedGIF()->isHidden());
  EXPECT_TRUE(ImagePlayAnim2()->isHidden());
}

TEST_F(ListFormTest, AnimationCoversTheStillPictureExactlyAtEverySize) {
  AddRow(WriteAnimation("wide.gif", 2, 1000, 500));
  List().HighlightRow(0);
  ASSERT_TRUE(Inside().Preview().IsAnimated());
  // The animation's rectangle must match the still picture's drawn rectangle, and also the one
  // CentredRect derives from view size, picture size and scale.
  EXPECT_EQ(ImageAnimatedGIF()->geometry(), tImage32Preview()->PictureRect());
  EXPECT_EQ(ImageAnimatedGIF()->geometry(),
            tarnwell::ui::TImageView::CentredRect(tImage32Preview()->size(), QSize(1000, 500),
                                                  tImage32Preview()->Scale()));
  const double scale = tImage32Preview()->Scale();
  const int width = tImage32Preview()->width();

  // The view grows with the window; the picture grows with it.
  const int height = tImage32Preview()->height();
  // Layout follows the resize asynchronously, hence the wait below.
  Form->resize(Form->width() + 200, Form->height() + 200);
  ASSERT_TRUE(tarnwell::test_support::WaitForUi(
      [&] { return tImage32Preview()->width() > width && tImage32Preview()->height() > height; }));
  EXPECT_EQ(ImageAnimatedGIF()->geometry(), tImage32Preview()->PictureRect());
  // The 1000 x 500 picture was shrunk to fit, so a larger view needs less shrinking and the scale
  // rises.
  EXPECT_GT(tImage32Preview()->Scale(), scale);
}

// ---- Which row is previewed ----

TEST_F(ListFormTest, ARowWhoseFileIsShownIsNotLoadedAgain) {
  const QString a = WriteAnimation("a.gif", 3, 40, 30);
  AddRow(a);
  AddRow(a);
  List().HighlightRow(0);
  // A freshly loaded animation plays, so a paused one that stays paused shows it was not loaded
  // again.
  ImagePauseAnim2()->click();
  ASSERT_FALSE(ImageAnimatedGIF()->IsPlaying());
  List().HighlightRow(1);  // another row, the same path
  EXPECT_FALSE(ImageAnimatedGIF()->IsPlaying()) << "the animation was loaded afresh";
  // Clearing the selection leaves the last preview in place rather than emptying it.
  sListViewImages()->clearSelection();  // a highlight going away changes nothing either
  EXPECT_EQ(Inside().Preview().ShownPath(), a);
  EXPECT_TRUE(tImage32Preview()->isVisible());
}

// One Next or Previous click, with the rows, the starting highlight and the row expected
// afterwards.
struct TNavigationCase {
  const char* Name;
  int Rows;
  int Highlighted;  // -1: none
  bool Next;
  int Expected;  // -1: none
};

void PrintTo(const TNavigationCase& c, std::ostream* os) { *os << c.Name; }

class PreviewNavigation : public ListFormTest, public ::testing::WithParamInterface<TNavigationCase> {};

// Row i is 10 + i pixels wide, so the previewed image's width tells which row is shown. For
// example, row 2 is 12 wide.
TEST_P(PreviewNavigation, StepsTheHighlightAndPreviewsTheRow) {
  const TNavigationCase& c = GetParam();
  for (int i = 0; i < c.Rows; ++i) {
    AddRow(WriteStill("row" + std::to_string(i) + ".gif", 10 + i, 10));
  }
  if (c.Highlighted >= 0) {
    List().HighlightRow(c.Highlighted);
  }
  QTest::mouseClick(c.Next ? sBitBtnPreviewNext() : sBitBtnPreviewPrev(), Qt::LeftButton);
  EXPECT_EQ(List().HighlightedRow(), c.Expected);
  if (c.Expected >= 0) {
    EXPECT_EQ(Inside().Preview().ShownPath(), Model().PathText(c.Expected));
    EXPECT_EQ(tImage32Preview()->Image().width(), 10 + c.Expected);
  } else {
    EXPECT_TRUE(Inside().Preview().ShownPath().isEmpty());
  }
  EXPECT_TRUE(Messages.empty());
}

// Without a highlight, Next takes the first row and Previous the last. At either end the highlight
// stays put, and on an empty list nothing is highlighted or shown.
INSTANTIATE_TEST_SUITE_P(Preview, PreviewNavigation,
                         ::testing::Values(TNavigationCase{"NextWithoutHighlightTakesTheFirst", 3, -1, true, 0},
                                           TNavigationCase{"PreviousWithoutHighlightTakesTheLast", 3, -1, false, 2},
                                           TNavigationCase{"NextFromTheMiddle", 3, 1, true, 2},
                                           TNavigationCase{"PreviousFromTheMiddle", 3, 1, false, 0},
                                           TNavigationCase{"NextOnTheLastRowStays", 3, 2, true, 2},
                                           TNavigationCase{"PreviousOnTheFirstRowStays", 3, 0, false, 0},
                                           TNavigationCase{"NextOnAnEmptyList", 0, -1, true, -1},
                                           TNavigationCase{"PreviousOnAnEmptyList", 0, -1, false, -1}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A job shaped like the conversion job: for each row it has the row
// highlighted through a call onto the UI thread (which previews it, opening
// the file into the preview's image), then opens the file in an image of its
// own over the same library and turns every frame into a bitmap.
class PreviewingJob final : public tarnwell::ui::TJobThread {
 public:
  // The atomics are shared with the test's thread, which reads them while Work runs on the job's
  // thread. They and the form must outlive the job.
  PreviewingJob(tarnwell::ui::TMainFormPrivate& form, int rows, std::atomic<int>& frames, std::atomic<bool>& done)
      : form_(form), rows_(rows), frames_(frames), done_(done) {}

 protected:
  void Work() override {
    tarnwell::imaging::TMultiFrameImage images(form_.ImageLibrary());
    for (int row = 0; row < rows_; ++row) {
      std::string path;
      // Highlighting and reading the model happen on the UI thread, which owns them. path is used
      // right after, so the code needs this call to have run by then.
      RunOnUiThread([&] {
        form_.ImageList().HighlightRow(row);
        path = form_.ImageList().Model().Row(row).File.Path;
      });
      images.OpenMultiFrameImage(path);
      for (int frame = 0; frame < images.FrameCount(); ++frame) {
        // The lock covers one frame for the time its bitmap is made and is released at the end of
        // each iteration.
        const tarnwell::imaging::TFrameLock lock(images, frame);
        // Only bitmaps with a nonzero width count, so the total shows every frame really decoded.
        frames_ += images.CreateFrameBitmap()->Width() > 0 ? 1 : 0;
      }
    }
    // This is set only after the last row, so seeing it true means all rows were handled.
    done_ = true;
  }

 private:
  tarnwell::ui::TMainFormPrivate& form_;
  const int rows_;
  std::atomic<int>& frames_;
  std::atomic<bool>& done_;
};

TEST_F(ListFormTest, RowsHighlightedByAWaitingJobArePreviewedWhileItConverts) {
  AddRow(WriteAnimation("a.gif", 3, 40, 30));
  AddRow(WriteStill("b.gif", 50, 20));
  AddRow(WriteAnimation("c.gif", 4, 60, 30));
  std::atomic<int> frames{0};
  std::atomic<bool> done{false};
  // The QPointer turns null once the job object is deleted, which is how the wait below learns it
  // has finished.
  const QPointer<PreviewingJob> job = new PreviewingJob(Inside(), 3, frames, done);
  job->start();
  ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return job.isNull(); }));  // it frees itself when done
  EXPECT_TRUE(done.load());
  // Frames of a.gif, b.gif and c.gif: 3 + 1 + 4 = 8.
  EXPECT_EQ(frames.load(), 3 + 1 + 4);
  // The last row the job highlighted stays previewed, and being animated it plays.
  EXPECT_EQ(Inside().Preview().ShownPath(), Model().PathText(2));
  EXPECT_EQ(tImage32Preview()->Image().size(), QSize(60, 30));
  EXPECT_TRUE(ImageAnimatedGIF()->IsPlaying());
  EXPECT_TRUE(Messages.empty());
}

// ---- Files that cannot be shown ----

struct TFaultCase {
  // One way a file can fail to show, with how to make it and the message expected.
  const char* Name;
  // Writes the faulty file and returns its path.
  QString (*Make)(const std::string& path);
  // The start of the error box's text; the file's path follows or is all of it.
  const char* MessageStart;
};

void PrintTo(const TFaultCase& c, std::ostream* os) { *os << c.Name; }

class PreviewFault : public ListFormTest, public ::testing::WithParamInterface<TFaultCase> {};

TEST_P(PreviewFault, SaysWhyOnTheScreensCentreAndKeepsThePreviousPicture) {
  const TFaultCase& c = GetParam();
  const QString good = WriteAnimation("good.gif", 2, 60, 40);
  const QString bad = c.Make(Folder.File("bad.gif"));
  AddRow(good);
  AddRow(bad);
  List().HighlightRow(0);
  // Showing the good file first gives a previous picture for the failure to leave in place.
  ASSERT_TRUE(Messages.empty());

  List().HighlightRow(1);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Kind, TMessageKind::Error);
  EXPECT_EQ(Messages[0].Buttons, TButtons::Ok);
  // The error box is centred on the screen, not over the form.
  EXPECT_EQ(Messages[0].Placement, TPlacement::CenterOnScreen);
  // For the missing file and the text file the start is empty, so the whole text is the path.
  EXPECT_EQ(Messages[0].Text, QString::fromLatin1(c.MessageStart) + bad);
  // The picture, its animation and the path shown before all stay.
  EXPECT_TRUE(tImage32Preview()->isVisible());
  EXPECT_EQ(tImage32Preview()->Image().size(), QSize(60, 40));
  EXPECT_EQ(Inside().Preview().ShownPath(), good);
  EXPECT_EQ(sLabelName()->text(), good);
  EXPECT_TRUE(ImageAnimatedGIF()->HasPicture());
  EXPECT_EQ(ImageAnimatedGIF()->geometry(), tImage32Preview()->PictureRect());
  // The picture stays but the properties and scale labels are emptied.
  EXPECT_TRUE(sLabelProperties()->text().isEmpty());
  EXPECT_TRUE(sLabelScale()->text().isEmpty());

  // Highlighting it again tries again.
  List().HighlightRow(0);
  // The good file is still the shown path, so highlighting it again loads nothing and raises no
  // box.
  EXPECT_EQ(Messages.size(), 1u);  // the good file is already shown
  List().HighlightRow(1);
  // A failure is not remembered: the bad file is tried again and reports again.
  EXPECT_EQ(Messages.size(), 2u);
}

// Nothing is written, so the path names a file that does not exist.
QString MissingFile(const std::string& path) { return QString::fromStdString(path); }

QString TextFile(const std::string& path) {
  std::ofstream(path) << "not a picture at all\n";
  return QString::fromStdString(path);
}

// A 50 x 50 four-colour still, cut off 4 bytes past where its first frame's data begins. The
// header and palette read fine and decoding fails inside the frame, which the message numbers from
// 1.
QString CutShortInTheFirstFrame(const std::string& path) {
  namespace ts = tarnwell::test_support;
  ts::GifImage gif;
  gif.ScreenWidth = 50;
  gif.ScreenHeight = 50;
  gif.GlobalPalette = ts::DistinctPalette(4, 1);
  ts::GifFrame frame;
  frame.Width = 50;
  frame.Height = 50;
  frame.Indices = ts::PatternIndices(50, 50, 4, 1);
  gif.Frames.push_back(frame);
  ts::GifLayout layout;
  const std::vector<std::uint8_t> bytes = ts::EncodeGif(gif, &layout);
  ts::WriteBytes(path, ts::Truncated(bytes, layout.Frames[0].DataBegin + 4));
  return QString::fromStdString(path);
}

INSTANTIATE_TEST_SUITE_P(Preview, PreviewFault,
                         ::testing::Values(TFaultCase{"MissingFile", &MissingFile, ""},
                                           TFaultCase{"NotAPicture", &TextFile, ""},
                                           TFaultCase{"FrameCutShort", &CutShortInTheFirstFrame,
                                                      "Cannot decode frame 1 of "}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- Play, pause, loop ----

class AnimationTest : public ListFormTest {
 protected:
  // Previews a 3-frame animation that loops for ever, 20 ms a frame.
  void PreviewAnimation() {
    // An ASSERT in this helper returns only from the helper, so a failure here does not stop the
    // calling test by itself.
    AddRow(WriteAnimation("anim.gif", 3, 40, 30));
    List().HighlightRow(0);
    ASSERT_TRUE(Inside().Preview().IsAnimated());
  }
  tarnwell::ui::TAnimatedPicture& Picture() { return *ImageAnimatedGIF(); }
  // Waits until the animation has started over from its first frame `times` times more.
  bool SeeItLoop(int times) {
    // Counting starts from whatever frame is shown now. A wrap is seen when the frame number
    // drops, for example 2 then 0, and it still shows even if frames between polls are skipped.
    int loops = 0;
    int last = Picture().ShownFrame();
    return tarnwell::test_support::WaitForUi([&] {
      const int shown = Picture().ShownFrame();
      loops += shown < last ? 1 : 0;
      last = shown;
      return loops >= times;
    });
  }
};

TEST_F(AnimationTest, AFreshAnimationPlaysAndLoopsAsItsFileSays) {
  PreviewAnimation();
  EXPECT_TRUE(Picture().IsPlaying());
  EXPECT_TRUE(SeeItLoop(2));
  // The test checks that turning looping off stops the animation at once.
  Loopanimation1()->trigger();
  EXPECT_FALSE(Loopanimation1()->isChecked());
  EXPECT_FALSE(Picture().IsPlaying()) << "switching looping off stops a playing animation at once";
}

TEST_F(AnimationTest, PauseAndPlayByIconsAndShortcuts) {
  PreviewAnimation();
  QTest::mouseClick(ImagePauseAnim2(), Qt::LeftButton);
  EXPECT_FALSE(Picture().IsPlaying());

  QTest::mouseClick(ImagePlayAnim2(), Qt::LeftButton);
  EXPECT_TRUE(Picture().IsPlaying());

  // Ctrl+U pauses and Ctrl+P plays, as the icons do.
  QTest::keyClick(Form.get(), Qt::Key_U, Qt::ControlModifier);
  EXPECT_FALSE(Picture().IsPlaying());
  QTest::keyClick(Form.get(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(Picture().IsPlaying());
  EXPECT_TRUE(SeeItLoop(1));  // Loop animation is on: it goes round
}

TEST_F(AnimationTest, WithLoopOffPlayRunsToTheEndAndStopsWhereItWouldStartOver) {
  PreviewAnimation();
  Loopanimation1()->trigger();  // off: stops it
  ASSERT_FALSE(Picture().IsPlaying());
  ImagePlayAnim2()->click();
  EXPECT_TRUE(Picture().IsPlaying());
  ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return !Picture().IsPlaying(); }));
  // Frames run 0 to 2, so without looping it halts on 2 instead of wrapping to 0.
  EXPECT_EQ(Picture().ShownFrame(), 2) << "stopped on the last frame";

  // Switching looping on again does not restart it; Play does, and it loops.
  Loopanimation1()->trigger();
  EXPECT_FALSE(Picture().IsPlaying());
  ImagePlayAnim2()->click();
  // This is read right after the click, before the timer can advance: Play from the stopped end
  // starts over at frame 0.
  EXPECT_EQ(Picture().ShownFrame(), 0);
  EXPECT_TRUE(SeeItLoop(2));
}

TEST_F(ListFormTest, PlayAndPauseShortcutsDoNothingForAStillFile) {
  AddRow(WriteAnimation("anim.gif", 3, 40, 30));
  AddRow(WriteStill("still.gif", 40, 30));
  List().HighlightRow(0);
  // Pausing the animation first means the shortcuts below would have something to resume if they
  // wrongly reached it.
  ImagePauseAnim2()->click();
  List().HighlightRow(1);
  ASSERT_TRUE(ImagePlayAnim2()->isHidden());
  QTest::keyClick(Form.get(), Qt::Key_P, Qt::ControlModifier);
  QTest::keyClick(Form.get(), Qt::Key_U, Qt::ControlModifier);
  EXPECT_FALSE(ImageAnimatedGIF()->HasPicture());
  // Neither shortcut gives the hidden picture anything to show or starts it animating.
  EXPECT_FALSE(ImageAnimatedGIF()->Animate());
  EXPECT_TRUE(ImageAnimatedGIF()->isHidden());
  EXPECT_TRUE(ImagePlayAnim2()->isHidden());
}

TEST_F(ListFormTest, LoopSwitchedOffWithoutAnAnimationOnlyFlipsTheCheckMark) {
  Loopanimation1()->trigger();
  EXPECT_FALSE(Loopanimation1()->isChecked());
  EXPECT_FALSE(ImageAnimatedGIF()->HasPicture());
  Loopanimation1()->trigger();
  EXPECT_TRUE(Loopanimation1()->isChecked());
}

// ---- Hover pictures ----

// The icon as it is drawn now.
QImage Drawn(QWidget* icon) { return icon->grab().toImage(); }

TEST_F(ListFormTest, IconsShowTheirHoverPicturesWhileTheMouseIsOverThem) {
  AddRow(WriteAnimation("anim.gif", 2, 40, 30));
  List().HighlightRow(0);
  ASSERT_TRUE(ImagePlayAnim2()->isVisible());
  // Starting over the scale label means neither icon is under the mouse, so the first grab is the
  // normal picture.
  QTest::mouseMove(sLabelScale());
  ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return sLabelScale()->underMouse(); }));
  for (QToolButton* icon : {ImagePlayAnim2(), ImagePauseAnim2()}) {
    SCOPED_TRACE(icon->objectName().toStdString());
    const QImage normal = Drawn(icon);
    QTest::mouseMove(icon);
    ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return icon->underMouse(); }));
    EXPECT_NE(Drawn(icon), normal);
    // Moving on over the strip gives the icon its normal picture back.
    QTest::mouseMove(sLabelScale());
    ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return !icon->underMouse(); }));
    // The normal picture comes back exactly, pixel for pixel.
    EXPECT_EQ(Drawn(icon), normal);
  }
}

}  // namespace
