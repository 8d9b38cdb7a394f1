// A job the window hosts, and how what it reports reaches the window.
//
// A job's reports that wait for no answer (a status text, the progress, the row
// being converted, the rows read, its busy state, the preview hint, the file to
// open) are handed over without waiting: the job goes on at once, and the
// window shows what has come at the screen's pace, at most every
// kReportInterval. What comes meanwhile is merged: of the statuses and of the
// rows to highlight only the latest is shown, rows read are appended together,
// and everything is shown in the order the job reported it. Calls that need the
// user (an error box, a question) still wait (Ask), and the window shows every
// report handed over before them first. When the job's thread has finished,
// what is left is shown before the window hears that the job ended.
//
// Showing a report may itself run an event loop (highlighting a row previews it,
// and the preview names a file it cannot show in a box). The job goes on
// meanwhile and may end: later reports shown in that loop, and the job's end,
// make what is left of the interrupted showing stale, and it is dropped, all but
// the rows read, which always join the list.
//
// TReportPacing::EachReport makes every report wait until the window has shown
// it, as Ask does: for tests that follow each status as it is shown.
#pragma once

#include "ui/job_thread.h"

#include "jobs/reading_process.h"

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace tarnwell::ui {

class IJobView;

enum class TReportPacing {
  Screen,      // handed over without waiting, merged, shown at the screen's pace
  EachReport,  // each shown before the job goes on
};

class TWindowJob : public TJobThread {
  Q_OBJECT

 public:
  // The shortest time between two showings of reports: 50 a second.
  static constexpr std::chrono::milliseconds kReportInterval{20};

  // UI thread. The reports are shown on `view`, which outlives the job, at
  // `pacing`, at most every `interval`.
  TWindowJob(IJobView& view, TReportPacing pacing, std::chrono::milliseconds interval = kReportInterval);

 protected:
  // What a report is about. Reports of the same kind replace each other while
  // they wait to be shown (the latest wins); busy states and the file to open are
  // never merged.
  enum class TReport { BusyState, PreviewHint, HighlightRow, Status, OpenFile };

  // Job thread: hands `show` over to run on the UI thread (see above).
  void Report(TReport report, std::function<void()> show);
  // Job thread: hands over a row read, to be appended with the others that come
  // meanwhile.
  void ReportRow(jobs::TImageRowInfo row);
  // Job thread: shows what was reported before, then runs `routine` on the UI
  // thread while the job waits; rethrows what it threw.
  void Ask(const std::function<void()>& routine);

  IJobView& view_;

 private:
  // One report waiting to be shown: a routine, or the rows read (rows_).
  struct TPending {
    TReport Report = TReport::Status;
    std::function<void()> Show;
    bool Rows = false;
  };

  // UI thread: shows what waits, now or once the interval has passed since the
  // last showing.
  void ShowSoon();
  // UI thread: shows every report that waits, in their order.
  void ShowReports();
  // UI thread: shows what is left.
  void Finished() override;
  // Job thread, under mutex_: asks the UI thread to show what waits, unless it
  // has been asked already.
  void ScheduleShowing();

  const TReportPacing pacing_;
  const std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::vector<TPending> pending_;            // guarded by mutex_
  std::vector<jobs::TImageRowInfo> rows_;    // guarded by mutex_
  bool showingScheduled_ = false;            // guarded by mutex_
  unsigned showings_ = 0;  // UI thread: how many showings of reports have begun
  bool ended_ = false;     // UI thread: Finished() has run
  QTimer showTimer_;
  QElapsedTimer sinceShown_;
};

}  // namespace tarnwell::ui
