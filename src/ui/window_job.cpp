#include "ui/window_job.h"

#include "ui/image_list_model.h"
#include "ui/image_list_part.h"
#include "ui/main_window.h"
#include "ui/status_line.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace tarnwell::ui {

namespace {

// Appends rows read to the list; the gauge drops back for them.
void ShowRows(TMainForm& form, std::vector<jobs::TImageRowInfo> rows) {
  std::vector<TImageRow> listed;
  listed.reserve(rows.size());
  for (jobs::TImageRowInfo& row : rows) {
    listed.push_back({std::move(row), true});
  }
  form.ImageList().Model().Append(std::move(listed));
  form.StatusLine().ShowRowAdded();
}

}  // namespace

TWindowJob::TWindowJob(TMainForm& form) : form_(form), pacing_(form.ReportPacing()) {
  showTimer_.setSingleShot(true);
  connect(&showTimer_, &QTimer::timeout, this, &TWindowJob::ShowReports);
}

void TWindowJob::Report(TReport report, std::function<void()> show) {
  if (pacing_ == TReportPacing::EachReport) {
    Synchronize(show);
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
    Synchronize([this, &row] { ShowRows(form_, {row}); });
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
  Synchronize([this, &routine] {
    ShowReports();
    routine();
  });
}

void TWindowJob::ShowSoon() {
  const auto interval = static_cast<qint64>(kReportInterval.count());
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
  TMainForm& form = form_;
  const QPointer<TWindowJob> alive(this);
  for (TPending& report : pending) {
    if (report.Rows) {
      ShowRows(form, std::move(rows));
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
