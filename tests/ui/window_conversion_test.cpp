// Conversions started from the window, with the real job thread, real GIF
// files and real PDF readers: what is written, what the status line shows,
// stopping, errors, and the faults of running a job beside the window.
#include "window_fixture.h"

#include "ui/toolkit/animated_picture.h"
#include "ui/toolkit/buttons.h"
#include "ui/job_thread.h"

#include "imaging/multi_frame_image.h"
#include "jobs/job_texts.h"

#include "child_process.h"
#include "pdf_probe.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QTimer>

#include <filesystem>
#include <mutex>
#include <new>
#include <regex>
#include <set>
#include <utility>

namespace {

using tarnwell::test_support::GifImage;
using tarnwell::test_support::RgbImage;
using tarnwell::test_support::TStatusShown;
using tarnwell::test_support::TypeText;
using tarnwell::test_support::WhenModalShows;
using tarnwell::ui::TAnswer;
using tarnwell::ui::TMessageKind;
using tarnwell::ui::TMessageRequest;
using tarnwell::ui::TPlacement;
namespace fs = std::filesystem;

// The file with its three dates (the creation date in two places and the
// modification date) set to one value.
std::string WithoutDates(const std::string& pdf) {
  static const std::regex kDate(R"(\(D:\d{14}\))");
  return std::regex_replace(pdf, kDate, "(D:00000000000000)");
}

class WindowConversion : public WindowJobsTest {
 protected:
  void SetUp() override {
    WindowJobsTest::SetUp();
    animation_ = tarnwell::test_support::MixedAnimation();
    single_ = tarnwell::test_support::SingleFrame(120, 80, 2);
    noisy_ = tarnwell::test_support::NoisyAnimation(2, 30, 20, 5);
    a_ = Gif("a anim.gif", animation_);
    b_ = Gif("b single.GIF", single_);
    c_ = Gif("c noisy.gif", noisy_);
    output_ = Folder.File("Ausgabe ü.pdf");
  }

  // Clicks Start and waits until the job's thread has finished.
  void ConvertWithStart() {
    sBitBtnStart()->click();
    ASSERT_TRUE(WaitForJobEnd());
  }

  // Every page of `pdf` as its image object holds it.
  static std::vector<RgbImage> Pages(const std::string& pdf) { return tarnwell::test_support::ImageObjects(pdf); }

  std::vector<RgbImage> PagesOf(const GifImage& image) const {
    std::vector<RgbImage> pages;
    for (std::size_t i = 0; i < image.Frames.size(); ++i) {
      pages.push_back(tarnwell::test_support::ExpectedPage(image, i));
    }
    return pages;
  }

  // The messages of one kind, in order.
  QStringList MessagesOf(TMessageKind kind) const {
    QStringList texts;
    for (const TMessageRequest& m : Messages) {
      if (m.Kind == kind) {
        texts << m.Text;
      }
    }
    return texts;
  }

  // tarnwell-convert, given `arguments` and an output of its own, writes the bytes
  // the window wrote to output_, the dates apart.
  void ExpectTheConverterWritesTheSame(const std::vector<std::string>& arguments) {
#ifdef TARNWELL_CONVERT_PATH
    const std::string fromConverter = Folder.File("converter.pdf");
    std::vector<std::string> command{TARNWELL_CONVERT_PATH, "--quiet", "--output", fromConverter};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const tarnwell::test_support::TProcessResult run = tarnwell::test_support::RunProcess(command);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(WithoutDates(tarnwell::test_support::ReadFileBytes(output_)),
              WithoutDates(tarnwell::test_support::ReadFileBytes(fromConverter)));
#else
    (void)arguments;
    GTEST_SKIP() << "tarnwell-convert is not built here";
#endif
  }

  void ExpectIdle() const {
    EXPECT_FALSE(Inside().JobRunning());
    EXPECT_FALSE(Inside().IsConverting());
    EXPECT_EQ(sBitBtnStart()->text(), QStringLiteral("Start"));
    for (const QWidget* control : {static_cast<QWidget*>(sBitBtnAddImage()), static_cast<QWidget*>(sListViewImages()),
                                   static_cast<QWidget*>(sEditTextTitle()), static_cast<QWidget*>(sFilenameEditOutput()),
                                   static_cast<QWidget*>(sButtonInverseSelection())}) {
      EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
    EXPECT_TRUE(sLabelFXCurrentImage()->isHidden());
    EXPECT_EQ(sGaugeProcess()->value(), 0);
    EXPECT_FALSE(sGaugeProcess()->isTextVisible());
  }

  GifImage animation_, single_, noisy_;
  std::string a_, b_, c_, output_;
};

// The window and tarnwell-convert share the job; given the same rows, ticks
// and texts they write the same bytes, the dates apart. Typed texts reach the
// document whole under a UTF-8 locale.
TEST_F(WindowConversion, WritesWhatTheConverterWritesForTheSameRowsTicksAndTexts) {
  AddRows({a_, b_, c_});
  Inside().ImageList().Model().SetTicked(1, false);
  const QString title = QStringLiteral("Grüße € 漢字");
  TypeText(sEditTextTitle(), title);
  TypeText(sEditAuthor(), QStringLiteral("Ann Author"));
  TypeText(sEditKeywords(), QStringLiteral(" gif, pdf "));
  sCheckBoxThumbnails()->click();
  SetOutput(output_);
  ConvertWithStart();

  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(Opened, std::vector<std::string>{output_});
  ASSERT_TRUE(fs::exists(output_));
  EXPECT_TRUE(tarnwell::test_support::QpdfCheckClean(output_));
  EXPECT_EQ(tarnwell::test_support::PdfInfoEntry(output_, "Title"), title.toStdString());
  std::vector<RgbImage> expected = PagesOf(animation_);
  for (const RgbImage& page : PagesOf(noisy_)) {
    expected.push_back(page);
  }
  EXPECT_EQ(Pages(output_), expected);

  ExpectTheConverterWritesTheSame({"--title", title.toStdString(), "--author", "Ann Author", "--subject", "",
                                   "--keywords", " gif, pdf ", "--thumbnails", a_, c_});
}

// The two output choices reach the job as they are ticked at Start, together:
// every page of an animation has its screen's size, a page of few colours is
// kept indexed, and the bytes are tarnwell-convert's with --as-shown and
// --palette, the dates apart. The composed animation has frames at offsets,
// transparent colours, every disposal and a page of more than 256 colours.
TEST_F(WindowConversion, WritesWhatTheConverterWritesWithBothOutputChoices) {
  const GifImage composed = tarnwell::test_support::ComposedAnimation();
  const std::string d = Gif("d composed.gif", composed);
  AddRows({d, a_});
  sCheckBoxFramesAsShown()->click();
  sCheckBoxKeepPalette()->click();
  SetOutput(output_);
  ConvertWithStart();

  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(tarnwell::test_support::QpdfCheckClean(output_));
  const std::vector<RgbImage> pages = Pages(output_);
  ASSERT_EQ(pages.size(), composed.Frames.size() + animation_.Frames.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const GifImage& image = i < composed.Frames.size() ? composed : animation_;
    EXPECT_EQ(std::make_pair(pages[i].Width, pages[i].Height), std::make_pair(image.ScreenWidth, image.ScreenHeight))
        << "page " << i + 1;
  }
  EXPECT_NE(tarnwell::test_support::ReadFileBytes(output_).find("/Indexed"), std::string::npos);

  ExpectTheConverterWritesTheSame({"--as-shown", "--palette", d, a_});
}

// Progress is by row, ties to even; the status names the file and, for an
// animation, the page; a path too long for its panel keeps its head and tail.
TEST_F(WindowConversion, StatusLineAndProgressFollowTheRows) {
  const fs::path deep = Folder.Path() / std::string(60, 'd') / std::string(60, 'e') / std::string(60, 'f');
  fs::create_directories(deep);
  const std::string longPath = Gif((deep / "long name.gif").lexically_relative(Folder.Path()).string(), noisy_);
  AddRows({a_, b_, longPath});
  SetOutput(output_);
  FollowEveryReport();
  bool busy = true;
  OnStatusShown = [&](const TStatusShown&) {
    busy = busy && sBitBtnStart()->text() == "Stop" && !sEditTextTitle()->isEnabled() &&
           !FileMenu()->isEnabled() && sBitBtnStart()->isEnabled();
  };
  ConvertWithStart();

  EXPECT_TRUE(busy);
  const QString a = QString::fromStdString(a_);
  const QString b = QString::fromStdString(b_);
  // By row: set as a row's first frame begins, kept for its other frames.
  EXPECT_EQ(ProgressValues, (std::vector<int>{33, 67, 100, 0}));
  ASSERT_EQ(StatusShown.size(), 6U);
  const QString firstFour[] = {a + " - Page 1 of 3", a + " - Page 2 of 3", a + " - Page 3 of 3", b};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(StatusShown[i].Text, firstFour[i]);
    EXPECT_TRUE(StatusShown[i].PercentShown);
  }
  const QString head = QString::fromStdString(longPath).left(12) + "... ";
  for (std::size_t i = 4; i < 6; ++i) {
    const QString page = QStringLiteral(" - Page %1 of 2").arg(i - 3);
    EXPECT_TRUE(StatusShown[i].Text.startsWith(head)) << StatusShown[i].Text.toStdString();
    EXPECT_TRUE(StatusShown[i].Text.endsWith("long name.gif" + page)) << StatusShown[i].Text.toStdString();
    // Shortened to the room the label has.
    EXPECT_TRUE(StatusShown[i].TextFits);
  }
  EXPECT_EQ(sLabelFXCurrentImage()->text(), QString::fromLatin1(tarnwell::jobs::kWritingStatusText));
  ExpectIdle();
  EXPECT_TRUE(sBitBtnStart()->ShowFocus());
  EXPECT_TRUE(Messages.empty());
}

struct TStopCase {
  const char* Name;
  TAnswer Answer;
  bool Written;
};

void PrintTo(const TStopCase& c, std::ostream* os) { *os << c.Name; }

class WindowConversionStop : public WindowConversion, public ::testing::WithParamInterface<TStopCase> {};

// Stop during the first row asks first. Yes stops the job before the row's next
// frame and writes nothing (the file there stays as it was); No lets the job run on.
TEST_P(WindowConversionStop, AsksAndStopsOnlyOnYes) {
  const TStopCase& c = GetParam();
  FollowEveryReport();
  tarnwell::test_support::WriteBytes(output_, {'%', 'P', 'D', 'F', ' ', 'o', 'l', 'd'});
  AddRows({a_, b_, c_});
  SetOutput(output_);
  OnStatusShown = [&](const TStatusShown& shown) {
    if (shown.Text.endsWith(" - Page 1 of 3")) {
      sBitBtnStart()->click();
    }
  };
  OnMessage = [&](const TMessageRequest& m) {
    return m.Text.startsWith(QStringLiteral("Are you sure")) ? c.Answer : TAnswer::Yes;
  };
  ConvertWithStart();

  ASSERT_EQ(Messages.size(), 2U);  // replace the file?, then cancel?
  EXPECT_EQ(Messages[1].Text, QStringLiteral("Are you sure you want to cancel the conversion?"));
  EXPECT_EQ(Messages[1].Kind, TMessageKind::Confirmation);
  EXPECT_EQ(Messages[1].Buttons, tarnwell::ui::TButtons::YesNo);
  if (c.Written) {
    EXPECT_EQ(StatusShown.size(), 6U);
    EXPECT_EQ(Pages(output_).size(), 6U);
    EXPECT_EQ(Opened, std::vector<std::string>{output_});
  } else {
    EXPECT_EQ(StatusShown.size(), 1U) << "the stop comes before the row's next frame";
    EXPECT_EQ(tarnwell::test_support::ReadFileBytes(output_), "%PDF old");
    EXPECT_TRUE(Opened.empty());
  }
  ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(Answers, WindowConversionStop,
                         ::testing::Values(TStopCase{"Yes", TAnswer::Yes, false}, TStopCase{"No", TAnswer::No, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TStopWhileWritingCase {
  const char* Name;
  bool ByClosing;
};

void PrintTo(const TStopWhileWritingCase& c, std::ostream* os) { *os << c.Name; }

class WindowConversionStopWhileWriting : public WindowConversion,
                                         public ::testing::WithParamInterface<TStopWhileWritingCase> {};

// Every page is made; then, with the status at "Writing PDF document...", Stop
// or the close box is confirmed. The save is abandoned: the file already at
// the output path stays byte for byte, nothing is left beside it, nothing is
// opened and no error is shown.
TEST_P(WindowConversionStopWhileWriting, WritesNothingAndKeepsTheFileThere) {
  const TStopWhileWritingCase& c = GetParam();
  FollowEveryReport();
  tarnwell::test_support::WriteBytes(output_, {'%', 'P', 'D', 'F', ' ', 'o', 'l', 'd'});
  AddRows({a_, b_, c_});
  SetOutput(output_);
  const auto folderEntries = [&] {
    std::set<fs::path> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder.Path())) {
      entries.insert(entry.path());
    }
    return entries;
  };
  const std::set<fs::path> before = folderEntries();
  int stops = 0;
  OnWritingShown = [&] {
    ++stops;
    if (c.ByClosing) {
      Form->close();
    } else {
      sBitBtnStart()->click();
    }
  };
  ConvertWithStart();

  EXPECT_EQ(stops, 1);
  EXPECT_EQ(StatusShown.size(), 6U) << "the stop came after the last page";
  ASSERT_EQ(Messages.size(), 2U);  // replace the file?, then cancel?
  EXPECT_EQ(Messages[1].Text, QStringLiteral("Are you sure you want to cancel the conversion?"));
  EXPECT_EQ(tarnwell::test_support::ReadFileBytes(output_), "%PDF old");
  EXPECT_EQ(folderEntries(), before);
  EXPECT_TRUE(Opened.empty());
  if (c.ByClosing) {
    EXPECT_TRUE(tarnwell::test_support::WaitForUi([&] { return !Form->isVisible(); }));
  } else {
    ExpectIdle();
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowConversionStopWhileWriting,
                         ::testing::Values(TStopWhileWritingCase{"StopButton", false},
                                           TStopWhileWritingCase{"CloseBox", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A frame that cannot become a page is reported in a box centred on the
// screen; the job goes on with the rest. (Previews are off: the preview would
// report the same frame once more when the job highlights its row.)
TEST_F(WindowConversion, FrameErrorsAreShownAndTheJobGoesOn) {
  sCheckBoxShowPreviewDuringConversion()->click();
  GifImage huge = tarnwell::test_support::SingleFrame(16, 16, 6);
  huge.ScreenWidth = huge.Frames[0].Width = 17000;
  huge.ScreenHeight = huge.Frames[0].Height = 17000;
  const std::string hugePath = Gif("huge.gif", huge);
  AddRows({hugePath, b_});
  SetOutput(output_);
  ConvertWithStart();

  ASSERT_EQ(Messages.size(), 1U);
  EXPECT_EQ(Messages[0].Kind, TMessageKind::Error);
  EXPECT_EQ(Messages[0].Placement, TPlacement::CenterOnScreen);
  EXPECT_EQ(Messages[0].Text, QString::fromStdString("Frame 1 of " + hugePath + " is too large (17000 x 17000 pixels)"));
  EXPECT_EQ(Pages(output_), PagesOf(single_));
  ExpectIdle();
}

struct TSaveFailureCase {
  const char* Name;
  bool ReadableInput;
  bool FolderExists;
  const char* Reason;  // shown beneath the fixed text
};

void PrintTo(const TSaveFailureCase& c, std::ostream* os) { *os << c.Name; }

class WindowSaveFailure : public WindowConversion, public ::testing::WithParamInterface<TSaveFailureCase> {};

// A file that cannot be written, and a document that received no page, are
// one error box centred on the window, saying why beneath its fixed text;
// nothing is opened, and a file already
// at the output path stays as it was. (Previews are off: the preview would
// report an unreadable file by its path when the job highlights its row.)
TEST_P(WindowSaveFailure, IsReportedAndKeepsWhatWasThere) {
  const TSaveFailureCase& c = GetParam();
  sCheckBoxShowPreviewDuringConversion()->click();
  const std::string unreadable = Folder.File("text.gif");
  tarnwell::test_support::WriteBytes(unreadable, {'h', 'e', 'l', 'l', 'o'});
  const std::string output = c.FolderExists ? output_ : Folder.File("missing folder/out.pdf");
  if (c.FolderExists) {
    tarnwell::test_support::WriteBytes(output, {'o', 'l', 'd'});
  }
  AddRows({c.ReadableInput ? b_ : unreadable});
  SetOutput(output);
  ConvertWithStart();

  EXPECT_EQ(MessagesOf(TMessageKind::Error),
            QStringList{QString::fromLatin1(tarnwell::jobs::kSaveErrorText) + "\r\n\r\n" + c.Reason});
  EXPECT_EQ(Messages.back().Placement, TPlacement::CenterOnMainWindow);
  EXPECT_TRUE(Opened.empty());
  if (c.FolderExists) {
    EXPECT_EQ(tarnwell::test_support::ReadFileBytes(output), "old");
  } else {
    EXPECT_FALSE(fs::exists(output));
  }
  ExpectIdle();
}

INSTANTIATE_TEST_SUITE_P(Causes, WindowSaveFailure,
                         ::testing::Values(TSaveFailureCase{"NoSuchFolder", true, false, "No such file or directory"},
                                           TSaveFailureCase{"NoPageConverted", false, true, "No page was converted."}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WindowConversion, WithOpenAfterConversionOffTheFileIsNotOpened) {
  AddRows({b_});
  SetOutput(output_);
  sSpeedButtonOpenPDF()->click();
  ConvertWithStart();
  EXPECT_TRUE(fs::exists(output_));
  EXPECT_TRUE(Opened.empty());
}

// ---- Faults of a job running beside the window ----

// The job leaves its busy state before its thread ends (it still opens the
// file then). In that gap the window looks idle, but nothing may start.
TEST_F(WindowConversion, NoSecondJobStartsWhileOneIsEnding) {
  AddRows({b_});
  SetOutput(output_);
  bool looksIdle = false;
  bool stillRunning = false;
  bool dropTaken = true;
  bool dialogShown = false;
  std::size_t messagesInGap = 0;
  OnShellOpen = [&] {
    looksIdle = sBitBtnStart()->text() == "Start" && sBitBtnAddFolder()->isEnabled() && !Inside().IsConverting();
    const std::size_t before = Messages.size();
    const auto watch = WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
      dialogShown = true;
      dialog.reject();
    });
    sBitBtnStart()->click();  // the output exists by now: a start would ask to replace it
    Startconversion1()->trigger();
    Addfolder1()->trigger();
    Addimage1()->trigger();
    dropTaken = DropOnList({QString::fromStdString(a_)});
    messagesInGap = Messages.size() - before;
    stillRunning = Inside().JobRunning();
  };
  ConvertWithStart();

  EXPECT_TRUE(looksIdle);
  EXPECT_TRUE(stillRunning);
  EXPECT_EQ(messagesInGap, 0U);
  EXPECT_FALSE(dialogShown);
  EXPECT_FALSE(dropTaken);
  EXPECT_EQ(Rows().size(), 1);

  // Once the thread has finished, Start works again.
  OnShellOpen = nullptr;
  OnMessage = [](const TMessageRequest&) { return TAnswer::No; };
  sBitBtnStart()->click();
  ASSERT_EQ(Messages.size(), 1U);
  EXPECT_EQ(Messages[0].Text, QString::fromStdString(output_) + " already exists.\r\nDo you want to replace it?");
}

// A job whose body fails outside the boxes of its own: the window returns to
// idle and says why.
class TFailingJob final : public tarnwell::ui::TJobThread {
 public:
  explicit TFailingJob(tarnwell::ui::IJobView& view) : view_(view) {}

 protected:
  void Work() override {
    RunOnUiThread([this] { view_.EnterJobState(tarnwell::ui::TBusyKind::Conversion); });
    throw std::bad_alloc();
  }

 private:
  tarnwell::ui::IJobView& view_;
};

TEST_F(WindowConversion, AnErrorEndingAJobIsShownAndTheWindowReturnsToIdle) {
  bool idleWhenShown = false;
  OnMessage = [&](const TMessageRequest&) {
    idleWhenShown = !Inside().IsConverting() && sBitBtnStart()->text() == "Start" && sEditTextTitle()->isEnabled();
    return TAnswer::Ok;
  };
  ASSERT_TRUE(Inside().StartJob(std::make_unique<TFailingJob>(Inside()), tarnwell::ui::TBusyKind::Conversion));
  ASSERT_TRUE(WaitForJobEnd());
  ASSERT_EQ(Messages.size(), 1U);
  EXPECT_EQ(Messages[0].Kind, TMessageKind::Error);
  EXPECT_EQ(Messages[0].Text, QStringLiteral("Out of memory"));
  EXPECT_TRUE(idleWhenShown);
  ExpectIdle();

  // The next job starts as usual.
  OnMessage = nullptr;
  AddRows({b_});
  EXPECT_EQ(Rows().size(), 1);
}

// The preview reads its files beside the job, through an image of its own over
// the same library. Whatever the window previews, opens or plays, at the job's
// calls and between them, each page is still its own row's frame.
struct TInterferenceCase {
  const char* Name;
  bool PreviewsOn;
  // What the window does, and when: "preview" is the real preview, moved to
  // another row through the list at each page status, with its play and
  // pause icons pressed then and between the job's calls; "status" previews
  // another file at each page status, "error" while the frame error box is
  // shown.
  const char* When;
};

void PrintTo(const TInterferenceCase& c, std::ostream* os) { *os << c.Name; }

class PreviewBesideAJob : public WindowConversion, public ::testing::WithParamInterface<TInterferenceCase> {};

TEST_P(PreviewBesideAJob, NoUiActionDuringAJobChangesWhatItConverts) {
  const TInterferenceCase& c = GetParam();
  // Three frames, the middle one too large to convert: an error box in the
  // middle of a file.
  GifImage broken = tarnwell::test_support::SingleFrame(16, 16, 6);
  broken.ScreenWidth = broken.ScreenHeight = 17000;
  broken.Frames.push_back(broken.Frames[0]);
  broken.Frames[1].Width = broken.Frames[1].Height = 17000;
  broken.Frames.push_back(tarnwell::test_support::SingleFrame(9, 7, 8).Frames[0]);
  broken.Frames[2].LocalPalette = tarnwell::test_support::SingleFrame(9, 7, 8).GlobalPalette;
  const std::string brokenPath = Gif("broken.gif", broken);
  const GifImage other = tarnwell::test_support::NoisyAnimation(3, 11, 9, 77);
  const std::string otherPath = Gif("other.gif", other);
  AddRows({a_, brokenPath, b_, c_});
  SetOutput(output_);
  if (!c.PreviewsOn) {
    sCheckBoxShowPreviewDuringConversion()->click();
  }
  tarnwell::ui::TPreviewPart& preview = Inside().Preview();
  int interventions = 0;
  int pausedAndPlayed = 0;
  QSet<QString> previewed;
  QTimer between;
  const std::string when = c.When;
  if (when == "preview") {
    FollowEveryReport();  // the preview moves on at every page status
    // On an animation, Pause and then Play pressed as a person presses them:
    // the icons stay usable during a job, so also between the job's calls.
    const auto pauseAndPlay = [&] {
      if (ImagePauseAnim2()->isVisible() && ImagePlayAnim2()->isVisible()) {
        QTest::mouseClick(ImagePauseAnim2(), Qt::LeftButton);
        const bool paused = !ImageAnimatedGIF()->Animate();
        QTest::mouseClick(ImagePlayAnim2(), Qt::LeftButton);
        pausedAndPlayed += paused && ImageAnimatedGIF()->Animate() ? 1 : 0;
      }
    };
    // At each page status the next row is highlighted through the list: the
    // preview opens its file and locks its first frame. (The list is off
    // during a job, so a highlight comes only while the job waits, as the
    // job's own do.)
    OnStatusShown = [&, pauseAndPlay](const TStatusShown&) {
      auto& list = Inside().ImageList();
      list.HighlightRow((list.HighlightedRow() + 1) % list.Model().Count());
      previewed.insert(Inside().Preview().ShownPath());
      ++interventions;
      pauseAndPlay();
    };
    QObject::connect(&between, &QTimer::timeout, Form.get(), pauseAndPlay);
    between.start(1);
  } else if (when == "status") {
    OnStatusShown = [&](const TStatusShown&) {
      preview.Show(interventions % 2 == 0 ? otherPath : a_);  // a file it does not show yet
      ++interventions;
    };
  } else {
    OnMessage = [&](const TMessageRequest& m) {
      if (m.Kind == TMessageKind::Error) {
        preview.Show(otherPath);
        ++interventions;
      }
      return TAnswer::Ok;
    };
  }
  ConvertWithStart();
  between.stop();

  EXPECT_GT(interventions, 0);
  if (when == "preview") {
    EXPECT_GE(previewed.size(), 3) << "the preview showed the rows it was moved to";
    EXPECT_GT(pausedAndPlayed, 0) << "the play and pause icons were pressed on an animation";
    EXPECT_EQ(MessagesOf(TMessageKind::Error).size(), 1U) << "only the job's frame error; every preview worked";
  }
  std::vector<RgbImage> expected = PagesOf(animation_);
  expected.push_back(tarnwell::test_support::ExpectedPage(broken, 0));
  expected.push_back(tarnwell::test_support::ExpectedPage(broken, 2));
  for (const GifImage* image : {&single_, &noisy_}) {
    for (const RgbImage& page : PagesOf(*image)) {
      expected.push_back(page);
    }
  }
  EXPECT_EQ(Pages(output_), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Window, PreviewBesideAJob,
    ::testing::Values(TInterferenceCase{"PreviewOfOtherRowsPlayedAndPaused", true, "preview"},
                      TInterferenceCase{"AnotherFileOpenedAtEachPageStatus", false, "status"},
                      TInterferenceCase{"AnotherFileOpenedWhileAFrameErrorIsShown", false, "error"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
