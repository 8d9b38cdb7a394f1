// Closing the window while a job is blocked on the UI thread.
#include "form_fixture.h"

#include "ui/toolkit/JobThread.h"

#include <QLabel>

#include <atomic>
#include <thread>

namespace {

using tarnwell::ui::TBusyKind;
using tarnwell::ui::TJobThread;
using tarnwell::ui::TMainForm;

// A job that, like the real ones, enters the busy state, reports row after row
// through blocking calls until asked to stop, and leaves the busy state.
class TRowReportingJob final : public TJobThread {
 public:
  TRowReportingJob(TMainForm* form, std::atomic<bool>* reporting, std::atomic<bool>* ended)
      : Form(form), Reporting(reporting), Ended(ended) {}

 protected:
  void Execute() override {
    Form->IsReading = true;
    Synchronize([this] { Form->EnterBusyState(TBusyKind::Reading); });
    int row = 0;
    while (!Terminated()) {
      *Reporting = true;
      Synchronize([this, row] { Form->sLabelFXCurrentImage->setText(QString::number(row)); });
      ++row;
    }
    Synchronize([this] { Form->LeaveBusyState(TBusyKind::Reading); });
    Form->IsReading = false;
    *Ended = true;
  }

 private:
  TMainForm* Form;
  std::atomic<bool>* Reporting;
  std::atomic<bool>* Ended;
};

TEST_F(MainFormTest, ClosingDuringAJobStopsItWithoutDeadlock) {
  std::atomic<bool> reporting{false};
  std::atomic<bool> ended{false};
  auto* job = new TRowReportingJob(Form.get(), &reporting, &ended);
  QPointer<TJobThread> watch = job;
  Form->TrackJob(job);
  job->Start();
  // Let the job get going, then stop serving it: it is now blocked (or about
  // to block) on this thread when the window closes.
  ASSERT_TRUE(QTest::qWaitFor([&] { return reporting.load(); }, 10000));
  while (!reporting.load()) {
    std::this_thread::yield();
  }
  Form->close();
  EXPECT_TRUE(ended.load());
  EXPECT_FALSE(Form->IsReading.load());
  EXPECT_EQ(Form->sBitBtnStart->text(), QStringLiteral("Start"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return watch.isNull(); }, 10000));
}

}  // namespace
