// How the jobs' reports reach the window as the program runs (reports handed over
// without waiting, merged, shown at the screen's pace): a job never waits for a
// window that is busy elsewhere, what came meanwhile is shown at once, merged,
// and in its order, and a box that waits for the user comes after everything
// reported before it.
#include "window_fixture.h"

#include "ui/conversion_job.h"
#include "ui/reading_job.h"
#include "ui/window_job.h"
#include "ui/job_thread.h"

#include "pdf_probe.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using tarnwell::test_support::GifImage;
using tarnwell::ui::TAnswer;
using tarnwell::ui::TBusyKind;
using tarnwell::ui::TMessageKind;
using tarnwell::ui::TMessageRequest;
namespace fs = std::filesystem;

class JobReports : public WindowJobsTest {
 protected:
  // Starts `job` and keeps this thread, the window's, from running its event loop
  // until the job's thread has finished: a job that waited for the window would
  // never get there. Then lets the window show what came.
  void RunWithoutTheWindow(std::unique_ptr<tarnwell::ui::TJobThread> job, TBusyKind kind) {
    const QPointer<tarnwell::ui::TJobThread> running = job.get();
    ASSERT_TRUE(Inside().StartJob(std::move(job), kind));
    QElapsedTimer waited;
    waited.start();
    while (!running->isFinished()) {
      ASSERT_LT(waited.elapsed(), tarnwell::test_support::kUiWaitMs) << "the job waited for the window";
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(WaitForJobEnd());
  }
};

TEST_F(JobReports, ReadingNeverWaitsAndItsRowsArriveTogether) {
  const std::string gif = Gif("one.gif", tarnwell::test_support::SingleFrame(6, 4, 1));
  std::vector<std::string> paths(150, gif);
  paths.back() = Gif("last.gif", tarnwell::test_support::SingleFrame(3, 2, 2));
  QSignalSpy batches(&Inside().ImageList().Model(), &QAbstractItemModel::rowsInserted);

  RunWithoutTheWindow(Inside().MakeReadingJob(paths), TBusyKind::Reading);

  ASSERT_EQ(Rows().size(), 150);
  EXPECT_EQ(Rows().back(), QString::fromStdString(paths.back()) + " | 1 | 3 x 2 | " +
                               QString::number(fs::file_size(paths.back())) + " | ticked");
  EXPECT_EQ(batches.count(), 1) << "the rows read meanwhile came in one batch";
  // Of the files' statuses only the last one was shown, and the status line is at
  // rest again.
  ASSERT_EQ(StatusShown.size(), 1U);
  EXPECT_EQ(StatusShown[0].Text, QString::fromStdString(paths.back()));
  EXPECT_EQ(StatusShown[0].Progress, 100);
  EXPECT_TRUE(sLabelFXCurrentImage()->isHidden());
  EXPECT_EQ(sGaugeProcess()->value(), 0);
  EXPECT_FALSE(sGaugeProcess()->isTextVisible());
  EXPECT_EQ(sLabelListInfo()->text(), QStringLiteral("150 / 150"));
  EXPECT_EQ(sBitBtnStart()->text(), QStringLiteral("Start"));
  EXPECT_TRUE(sListViewImages()->isEnabled());
}

TEST_F(JobReports, ConversionNeverWaitsAndOnlyItsLatestStatusIsShown) {
  const GifImage noisy = tarnwell::test_support::NoisyAnimation(40, 24, 16, 3);
  AddRows({Gif("noisy.gif", noisy), Gif("single.gif", tarnwell::test_support::SingleFrame(10, 10, 4))});
  const std::string output = Folder.File("out.pdf");
  SetOutput(output);

  RunWithoutTheWindow(Inside().MakeConversionJob(), TBusyKind::Conversion);

  EXPECT_EQ(tarnwell::test_support::ImageObjects(output).size(), 41U);
  // 41 page statuses and the writing status came while the window was away: the
  // latest, "Writing PDF document...", stands for them all.
  EXPECT_TRUE(StatusShown.empty());
  EXPECT_EQ(sLabelFXCurrentImage()->text(), QString::fromLatin1(tarnwell::jobs::kWritingStatusText));
  EXPECT_EQ(Opened, std::vector<std::string>{output});
  EXPECT_FALSE(Inside().IsConverting());
  EXPECT_EQ(sBitBtnStart()->text(), QStringLiteral("Start"));
  EXPECT_TRUE(Messages.empty());
}

// A box that waits for the user comes after every report made before it, even
// those the screen's pace has not shown yet. The job reports a first status, is
// held at a gate until the window has shown it, reports a second one and asks:
// with an interval the window never reaches, only showing what came before the
// box can show the second status by then.
class TGatedJob final : public tarnwell::ui::TWindowJob {
 public:
  TGatedJob(tarnwell::ui::IJobView& view, std::atomic<bool>& firstShown, QString& statusAtTheBox,
            std::function<QString()> status)
      : TWindowJob(view, tarnwell::ui::TReportPacing::Screen, std::chrono::hours(1)),
        firstShown_(firstShown),
        statusAtTheBox_(statusAtTheBox),
        status_(std::move(status)) {}

 protected:
  void Work() override {
    Report(TReport::BusyState, [this] { view_.EnterJobState(TBusyKind::Conversion); });
    Report(TReport::Status, [this] { view_.ShowPageStatus(QStringLiteral("first - Page 1 of 2"), 50); });
    while (!firstShown_.load()) {  // the gate
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Report(TReport::Status, [this] { view_.ShowPageStatus(QStringLiteral("first - Page 2 of 2"), 100); });
    Ask([this] { statusAtTheBox_ = status_(); });
    Report(TReport::BusyState, [this] { view_.LeaveJobState(TBusyKind::Conversion); });
  }

 private:
  std::atomic<bool>& firstShown_;
  QString& statusAtTheBox_;
  std::function<QString()> status_;
};

TEST_F(JobReports, ABoxComesAfterWhatWasReportedBeforeIt) {
  std::atomic<bool> firstShown{false};
  QString statusAtTheBox;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    firstShown = firstShown.load() || sLabelFXCurrentImage()->text() == QStringLiteral("first - Page 1 of 2");
  });
  watch.start(1);
  ASSERT_TRUE(Inside().StartJob(std::make_unique<TGatedJob>(Inside(), firstShown, statusAtTheBox,
                                                            [this] { return sLabelFXCurrentImage()->text(); }),
                                TBusyKind::Conversion));
  ASSERT_TRUE(WaitForJobEnd());
  EXPECT_TRUE(firstShown.load());
  EXPECT_EQ(statusAtTheBox, QStringLiteral("first - Page 2 of 2"));
}

// The same with the real conversion: the frame error box comes while the window
// shows the frame that failed, busy.
TEST_F(JobReports, TheFrameErrorBoxComesWithTheFailingFramesStatus) {
  // A first frame, then one too large to convert, refused at once.
  GifImage broken = tarnwell::test_support::NoisyAnimation(1, 200, 150, 6);
  broken.ScreenWidth = broken.ScreenHeight = 17000;
  broken.Frames.push_back(broken.Frames[0]);
  broken.Frames[1].Width = broken.Frames[1].Height = 17000;
  broken.Frames.push_back(broken.Frames[0]);
  const std::string brokenPath = Gif("broken.gif", broken);
  AddRows({brokenPath});
  SetOutput(Folder.File("out.pdf"));
  sCheckBoxShowPreviewDuringConversion()->click();  // off: the preview would be a box of its own
  QString statusAtTheBox;
  bool busyAtTheBox = false;
  OnMessage = [&](const TMessageRequest& m) {
    if (m.Kind == TMessageKind::Error) {
      statusAtTheBox = sLabelFXCurrentImage()->text();
      busyAtTheBox = sBitBtnStart()->text() == QStringLiteral("Stop") && !sEditTextTitle()->isEnabled();
    }
    return TAnswer::Ok;
  };
  sBitBtnStart()->click();
  ASSERT_TRUE(WaitForJobEnd());

  ASSERT_EQ(Messages.size(), 1U);
  EXPECT_EQ(statusAtTheBox, QString::fromStdString(brokenPath) + " - Page 2 of 3");
  EXPECT_TRUE(busyAtTheBox);
}

// A job whose first report runs an event loop of its own until the job has ended
// and gone, as a box a report opens would (the preview's, for a file it cannot
// show) if the job ended meanwhile; it reports a row after that one.
class TNestingJob final : public tarnwell::ui::TWindowJob {
 public:
  TNestingJob(tarnwell::ui::IJobView& view, std::function<void()> nested)
      : TWindowJob(view, tarnwell::ui::TReportPacing::Screen), nested_(std::move(nested)) {}

 protected:
  void Work() override {
    Report(TReport::Status, nested_);
    tarnwell::jobs::TImageRowInfo row;
    row.Path = "/gifs/after.gif";
    ReportRow(row);
  }

 private:
  std::function<void()> nested_;
};

TEST_F(JobReports, AJobMayEndAndGoInsideOneOfItsReports) {
  QPointer<tarnwell::ui::TJobThread> job;
  bool gone = false;
  auto nesting = std::make_unique<TNestingJob>(Inside(), [&] {
    gone = tarnwell::test_support::WaitForUi([&] { return job.isNull(); });
  });
  job = nesting.get();
  RunWithoutTheWindow(std::move(nesting), TBusyKind::Reading);
  EXPECT_TRUE(gone);
  EXPECT_EQ(Rows(), QStringList{"/gifs/after.gif | 0 | 0 x 0 |  | ticked"}) << "the row still joined the list";
  EXPECT_FALSE(Inside().JobRunning());
}

}  // namespace
