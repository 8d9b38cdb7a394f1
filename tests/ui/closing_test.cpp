// Closing the window while a job runs: a conversion is stopped only after
// asking, a reading at once, and the window closes once the job has ended; a
// window destroyed under a running job stops it first.
#include "window_fixture.h"

#include "ui/toolkit/buttons.h"
#include "ui/job_thread.h"

#include "pdf_probe.h"

#include <atomic>
#include <filesystem>
#include <thread>

namespace {

using tarnwell::test_support::TStatusShown;
using tarnwell::ui::TAnswer;
using tarnwell::ui::TMessageRequest;
namespace fs = std::filesystem;

class Closing : public WindowJobsTest {
 protected:
  void SetUp() override {
    WindowJobsTest::SetUp();
    a_ = Gif("a.gif", tarnwell::test_support::MixedAnimation());
    b_ = Gif("b.gif", tarnwell::test_support::SingleFrame(30, 20, 3));
    output_ = Folder.File("out.pdf");
  }

  std::string a_, b_, output_;
};

struct TCloseCase {
  const char* Name;
  TAnswer Answer;
};

void PrintTo(const TCloseCase& c, std::ostream* os) { *os << c.Name; }

class ClosingDuringAConversion : public Closing, public ::testing::WithParamInterface<TCloseCase> {};

TEST_P(ClosingDuringAConversion, AsksAndClosesOnlyOnYesOnceTheJobHasEnded) {
  const TCloseCase& c = GetParam();
  FollowEveryReport();
  tarnwell::test_support::WriteBytes(output_, {'o', 'l', 'd'});
  AddRows({a_, b_});
  SetOutput(output_);
  bool openRightAfterClosing = false;
  OnStatusShown = [&](const TStatusShown& shown) {
    if (shown.Text.endsWith(" - Page 1 of 3")) {
      Form->close();
      Form->close();  // a second close while the first waits asks nothing more
      openRightAfterClosing = Form->isVisible();
    }
  };
  std::size_t cancelQuestions = 0;
  OnMessage = [&](const TMessageRequest& m) {
    if (m.Text == QStringLiteral("Are you sure you want to cancel the conversion?")) {
      ++cancelQuestions;
      return c.Answer;
    }
    return TAnswer::Yes;  // replace the file
  };
  sBitBtnStart()->click();
  ASSERT_TRUE(WaitForJobEnd());

  EXPECT_TRUE(openRightAfterClosing) << "the window waits for the job";
  if (c.Answer == TAnswer::Yes) {
    EXPECT_EQ(cancelQuestions, 1U);
    EXPECT_TRUE(tarnwell::test_support::WaitForUi([&] { return !Form->isVisible(); }));
    EXPECT_EQ(tarnwell::test_support::ReadFileBytes(output_), "old");
    EXPECT_EQ(StatusShown.size(), 1U) << "the stop comes before the row's next frame";
    EXPECT_TRUE(Opened.empty());
  } else {
    EXPECT_EQ(cancelQuestions, 2U);
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(tarnwell::test_support::ImageObjects(output_).size(), 4U);
    EXPECT_EQ(Opened, std::vector<std::string>{output_});
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, ClosingDuringAConversion,
                         ::testing::Values(TCloseCase{"Yes", TAnswer::Yes}, TCloseCase{"No", TAnswer::No}),
                         [](const auto& info) { return std::string(info.param.Name); });

// What ends the program from outside the window's controls (a signal, say): the
// conversion stops as a confirmed Stop would, without a question, writes nothing,
// and the window closes once the job has ended.
TEST_F(Closing, StopConversionAndCloseAsksNothingAndWritesNothing) {
  FollowEveryReport();
  tarnwell::test_support::WriteBytes(output_, {'o', 'l', 'd'});
  AddRows({a_, b_});
  SetOutput(output_);
  OnStatusShown = [&](const TStatusShown& shown) {
    if (shown.Text.endsWith(" - Page 1 of 3")) {
      Form->StopConversionAndClose();
    }
  };
  sBitBtnStart()->click();
  ASSERT_TRUE(WaitForJobEnd());
  EXPECT_TRUE(tarnwell::test_support::WaitForUi([&] { return !Form->isVisible(); }));
  ASSERT_EQ(Messages.size(), 1U);  // only: replace the file?
  EXPECT_EQ(tarnwell::test_support::ReadFileBytes(output_), "old");
  EXPECT_EQ(StatusShown.size(), 1U) << "the stop comes before the row's next frame";
  EXPECT_TRUE(Opened.empty());
}

TEST_F(Closing, DuringAReadingStopsItAtOnceWithoutAQuestion) {
  FollowEveryReport();
  OnStatusShown = [&](const TStatusShown& shown) {
    if (shown.Text == QString::fromStdString(b_)) {
      Form->close();
    }
  };
  ASSERT_TRUE(Inside().StartReading({a_, b_, a_, b_}));
  ASSERT_TRUE(WaitForJobEnd());
  EXPECT_TRUE(tarnwell::test_support::WaitForUi([&] { return !Form->isVisible(); }));
  EXPECT_EQ(Rows().size(), 2);
  EXPECT_TRUE(Messages.empty());
}

// The window going away under a running job (the program ending by other
// means than its close box): the job is stopped and waited for while the
// window and the image still exist, and writes nothing.
TEST_F(Closing, DestroyingTheWindowStopsTheJobFirst) {
  FollowEveryReport();
  AddRows({Gif("big.gif", tarnwell::test_support::NoisyAnimation(12, 160, 120, 4)), a_});
  SetOutput(output_);
  sSpeedButtonOpenPDF()->click();  // off
  sBitBtnStart()->click();
  ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return !StatusShown.empty(); }));
  Form.reset();
  EXPECT_FALSE(fs::exists(output_));
  EXPECT_TRUE(Messages.empty());
}

// A thread the window only waits for (not a job of its own), blocked handing
// a routine to the UI thread just when the window goes: the wait serves the
// routine instead of deadlocking, and the thread is gone with the window.
class TReportingThread final : public tarnwell::ui::TJobThread {
 public:
  TReportingThread(std::atomic<bool>& reporting, std::atomic<bool>& ended) : reporting_(reporting), ended_(ended) {}

 protected:
  void Work() override {
    while (!isInterruptionRequested()) {
      reporting_ = true;
      RunOnUiThread([] {});
    }
    ended_ = true;
  }

 private:
  std::atomic<bool>& reporting_;
  std::atomic<bool>& ended_;
};

TEST_F(Closing, ThreadsTheWindowWaitsForAreStoppedWhenItGoes) {
  std::atomic<bool> reporting{false};
  std::atomic<bool> ended{false};
  auto* thread = new TReportingThread(reporting, ended);
  Inside().TrackJob(thread);
  thread->start();
  while (!reporting.load()) {
    std::this_thread::yield();  // no event loop: its routine stays pending
  }
  Form.reset();
  EXPECT_TRUE(ended.load());
}

}  // namespace
