#include "ui/window_job.h"

#include "ui/job_view.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace tarnwell::ui {

TWindowJob::TWindowJob(IJobView& view, TReportPacing pacing, std::chrono::milliseconds interval)
    : view_(view), pacing_(pacing), interval_(interval) {
  showTimer_.setSingleShot(true);
  connect(&showTimer_, &QTimer::timeout, this, &TWindowJob::ShowReports);
}

void TWindowJob::Report(TReport report, std::function<void()> show) {
  if (pacing_ == TReportPacing::EachReport) {
    RunOnUiThread(show);
    return;
  }
  const std::lock_guard lock(mutex_);
  if (report != TReport::BusyState && report != TReport::OpenFile) {
    std::erase_if(pending_, [report](const TPending& p) { return !p.Rows && p.Report == report; });
  }
  pending_.push_back({report, std::move(show), false});
  ScheduleShowing();
}

void TWindowJob::ReportRow(jobs::TImageRowInfo row) {
  if (pacing_ == TReportPacing::EachReport) {
    RunOnUiThread([this, &row] { view_.AppendRows({row}); });
    return;
  }
  const std::lock_guard lock(mutex_);
  rows_.push_back(std::move(row));
  // The rows come where the latest of them was reported.
  std::erase_if(pending_, [](const TPending& p) { return p.Rows; });
  pending_.push_back({TReport::Status, {}, true});
  ScheduleShowing();
}

void TWindowJob::ScheduleShowing() {
  if (showingScheduled_) {
    return;
  }
  showingScheduled_ = true;
  // This object lives on the UI thread: the call runs there.
  QMetaObject::invokeMethod(this, [this] { ShowSoon(); }, Qt::QueuedConnection);
}

void TWindowJob::Ask(const std::function<void()>& routine) {
  RunOnUiThread([this, &routine] {
    ShowReports();
    routine();
  });
}

void TWindowJob::ShowSoon() {
  const auto interval = static_cast<qint64>(interval_.count());
  const qint64 since = sinceShown_.isValid() ? sinceShown_.elapsed() : interval;
  if (since >= interval) {
    ShowReports();
  } else if (!showTimer_.isActive()) {
    showTimer_.start(static_cast<int>(interval - since));
  }
}

void TWindowJob::ShowReports() {
  showTimer_.stop();
  std::vector<TPending> pending;
  std::vector<jobs::TImageRowInfo> rows;
  {
    const std::lock_guard lock(mutex_);
    pending.swap(pending_);
    rows.swap(rows_);
    showingScheduled_ = false;
  }
  if (pending.empty()) {
    return;
  }
  sinceShown_.start();
  const unsigned showing = ++showings_;
  // A report may run an event loop of its own (the preview's box for a file it
  // cannot show), in which later reports can be shown and the job can end, be
  // heard of as ended and even go. The window outlives it: the rows still join
  // the list (they are the list's), while the rest of this showing is older than
  // what was shown meanwhile, or than the job's end, and dropped.
  IJobView& view = view_;
  const QPointer<TWindowJob> alive(this);
  for (TPending& report : pending) {
    if (report.Rows) {
      view.AppendRows(std::move(rows));
    } else if (alive && alive->showings_ == showing && !alive->ended_) {
      report.Show();
    }
  }
}

void TWindowJob::Finished() {
  ShowReports();
  ended_ = true;
}

}  // namespace tarnwell::ui
