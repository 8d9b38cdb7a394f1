// The scaling view and the animated picture of the preview, on their own.
#include "list_fixture.h"

#include "ui/toolkit/image_view.h"

#include <cmath>

namespace {

using tarnwell::ui::TAnimatedPicture;
using tarnwell::ui::TImageView;

// ---- TImageView ----

struct TRectCase {
  const char* Name;
  // View is the widget's size and Picture the picture's unscaled size; Expected is the rectangle
  // CentredRect must return for them at Scale.
  QSize View;
  QSize Picture;
  double Scale;
  QRect Expected;
};

// Failure messages name the case by its Name instead of dumping the struct's bytes.
void PrintTo(const TRectCase& c, std::ostream* os) { *os << c.Name; }

class CentredRect : public ::testing::TestWithParam<TRectCase> {};

// For "Unscaled" the picture keeps its 100 x 50 size and sits at ((332 - 100) / 2, (216 - 50) / 2)
// = (116, 83).
TEST_P(CentredRect, RoundsSizeAndOffsetHalvesToEven) {
  const TRectCase& c = GetParam();
  EXPECT_EQ(TImageView::CentredRect(c.View, c.Picture, c.Scale), c.Expected);
}

// The lambda turns each case's Name into the test's name, so one case can be picked by filter.
INSTANTIATE_TEST_SUITE_P(
    ImageView, CentredRect,
    ::testing::Values(
        TRectCase{"Unscaled", {332, 216}, {100, 50}, 1.0, {116, 83, 100, 50}},
        // 1000 x 0.332f = 331.99998..., 500 x 0.332f = 165.99999...
        TRectCase{"ScaledToTheWidth", {332, 216}, {1000, 500}, static_cast<double>(0.332F), {0, 25, 332, 166}},
        // (10 - 3) / 2 = 3.5 -> 4 and (12 - 3) / 2 = 4.5 -> 4.
        TRectCase{"OffsetHalfUpToEven", {10, 12}, {3, 3}, 1.0, {4, 4, 3, 3}},
        // 5 x 0.5 = 2.5 -> 2 and 7 x 0.5 = 3.5 -> 4.
        TRectCase{"SizeHalvesToEven", {20, 20}, {5, 7}, 0.5, {9, 8, 2, 4}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A scale above 1 is cut to 1, and a scale of zero, below zero, NaN or infinity is ignored,
// keeping the 0.25 set before it.
TEST(ImageView, NeverEnlargesAndIgnoresScalesItCannotUse) {
  QWidget parent;
  TImageView view(&parent, QColor(200, 200, 200));
  view.resize(100, 100);
  view.SetScale(3.0);
  EXPECT_EQ(view.Scale(), 1.0);
  view.SetScale(0.25);
  for (const double bad : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
    view.SetScale(bad);
    EXPECT_EQ(view.Scale(), 0.25);
  }
  // With no image set, the picture's rectangle stays null whatever the scale.
  EXPECT_TRUE(view.PictureRect().isNull());  // no picture
}

// Drawing with blending would mix neighbouring black and white pixels into grey, which the check
// below would catch.
TEST(ImageView, ShrinksNearestNeighbourWithoutBlending) {
  // A 4 x 4 checkerboard of single pixels shown at half size: every screen
  // pixel is one of the picture's pixels, black or white, never a grey.
  QImage board(4, 4, QImage::Format_RGB32);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      board.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
  }
  QWidget parent;
  TImageView view(&parent, QColor(200, 200, 200));
  view.resize(10, 10);
  view.SetImage(board);
  view.SetScale(0.5);
  const QImage shot = view.grab().toImage();
  // The 4 x 4 board at 0.5 is 2 x 2, centred in the 10 x 10 view at ((10 - 2) / 2, (10 - 2) / 2) =
  // (4, 4).
  ASSERT_EQ(view.PictureRect(), QRect(4, 4, 2, 2));
  for (int y = 4; y < 6; ++y) {
    for (int x = 4; x < 6; ++x) {
      // The mask drops the alpha byte so that only the colour is compared with pure black or
      // white.
      const QRgb pixel = shot.pixel(x, y) & 0xffffff;
      EXPECT_TRUE(pixel == 0 || pixel == 0xffffff) << x << "," << y << ": " << std::hex << pixel;
    }
  }
  // Outside the picture rectangle the view paints the colour given to its constructor.
  EXPECT_EQ(shot.pixelColor(0, 0), QColor(200, 200, 200));  // the background around it
}

// ---- TAnimatedPicture ----

class AnimatedPictureTest : public ListFormTest {
 protected:
  // The picture has no parent, so the unique_ptr alone owns it; the counter is attached here even
  // before any file is loaded.
  void SetUp() override {
    ListFormTest::SetUp();
    Picture = std::make_unique<TAnimatedPicture>(nullptr);
    Picture->resize(40, 30);
    AttachLoopCounter();
  }
  // The picture is destroyed before the base fixture tears the window down.
  void TearDown() override {
    Picture.reset();
    ListFormTest::TearDown();
  }
  // Counts start-overs, and stops the animation on one when StopOnLoop is set.
  void AttachLoopCounter() {
    // StopOnLoop is read at each start-over, so a test may change it while the animation runs.
    Picture->SetOnLoop([this] {
      ++Loops;
      if (StopOnLoop) {
        Picture->SetAnimate(false);
      }
    });
  }
  // A load drops the loop notification, so it is attached again after every load here.
  bool Load(const QString& path) {
    const bool loaded = Picture->LoadFromFile(path);
    AttachLoopCounter();
    return loaded;
  }

  std::unique_ptr<TAnimatedPicture> Picture;
  int Loops = 0;
  bool StopOnLoop = false;
};

struct TLoopCase {
  const char* Name;
  // StartOvers is how many loop notifications the test expects before playing stops.
  int LoopCount;  // as the file's extension says; -1: none
  int StartOvers;
};

void PrintTo(const TLoopCase& c, std::ostream* os) { *os << c.Name; }

class AnimatedPictureLoops : public AnimatedPictureTest, public ::testing::WithParamInterface<TLoopCase> {};

TEST_P(AnimatedPictureLoops, RepeatsAsOftenAsTheFileSaysThenStopsOnItsLastFrame) {
  const TLoopCase& c = GetParam();
  ASSERT_TRUE(Load(WriteAnimation("anim.gif", 3, 40, 30, 2, c.LoopCount)));
  EXPECT_TRUE(Picture->IsPlaying());
  ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return !Picture->IsPlaying(); }));
  EXPECT_EQ(Loops, c.StartOvers);
  // Of the three frames written, index 2 is the last one, where playing that ends by itself stays.
  EXPECT_EQ(Picture->ShownFrame(), 2);
  EXPECT_TRUE(Picture->Animate());  // it ended by itself

  // Animate again plays it from the start, which is not a start-over.
  Picture->SetAnimate(true);
  // Switching animation on again rewinds to frame 0 at once and does not call the loop
  // notification.
  EXPECT_EQ(Picture->ShownFrame(), 0);
  EXPECT_TRUE(Picture->IsPlaying());
  EXPECT_EQ(Loops, c.StartOvers);
}

INSTANTIATE_TEST_SUITE_P(AnimatedPicture, AnimatedPictureLoops,
                         ::testing::Values(TLoopCase{"NoLoopExtensionPlaysOnce", -1, 0},
                                           TLoopCase{"LoopCountTwoRepeatsTwice", 2, 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AnimatedPictureTest, LoopingForEverNotifiesEachStartOver) {
  // A loop count of 0 keeps the animation playing, so the test waits for three start-overs rather
  // than an end.
  ASSERT_TRUE(Load(WriteAnimation("anim.gif", 3, 40, 30, 2, 0)));
  EXPECT_TRUE(tarnwell::test_support::WaitForUi([&] { return Loops >= 3; }));
  EXPECT_TRUE(Picture->IsPlaying());
}

TEST_F(AnimatedPictureTest, StoppedByItsLoopNotificationItHoldsTheLastFrameAndGoesOnFromTheFirst) {
  StopOnLoop = true;
  ASSERT_TRUE(Load(WriteAnimation("anim.gif", 3, 40, 30, 2, 0)));
  ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return !Picture->IsPlaying(); }));
  EXPECT_EQ(Loops, 1);
  EXPECT_EQ(Picture->ShownFrame(), 2);
  // Stopping from the notification clears the Animate flag, unlike an animation that ran out its
  // loops.
  EXPECT_FALSE(Picture->Animate());

  StopOnLoop = false;
  Picture->SetAnimate(true);
  EXPECT_EQ(Picture->ShownFrame(), 0);
  EXPECT_TRUE(tarnwell::test_support::WaitForUi([&] { return Loops >= 2; }));
}

TEST_F(AnimatedPictureTest, ALoadedPictureHasNoLoopNotification) {
  // LoadFromFile is called directly, bypassing Load, so nothing is attached again afterwards.
  ASSERT_TRUE(Picture->LoadFromFile(WriteAnimation("anim.gif", 3, 40, 30, 2, 0)));
  StopOnLoop = true;  // the counter attached in SetUp was detached by the load
  EXPECT_TRUE(tarnwell::test_support::WaitForUi([&] { return Picture->ShownFrame() == 2; }));
  EXPECT_TRUE(tarnwell::test_support::WaitForUi([&] { return Picture->ShownFrame() == 0; }));
  EXPECT_EQ(Loops, 0);
  EXPECT_TRUE(Picture->IsPlaying());
}

TEST_F(AnimatedPictureTest, AFileQtCannotReadLeavesNoPicture) {
  EXPECT_FALSE(Load(QString::fromStdString(Folder.File("missing.gif"))));
  EXPECT_FALSE(Picture->HasPicture());
  // With no picture, the shown frame is -1 and switching animation on cannot start playing.
  EXPECT_EQ(Picture->ShownFrame(), -1);
  Picture->SetAnimate(true);  // only the flag
  EXPECT_FALSE(Picture->IsPlaying());
}

}  // namespace
