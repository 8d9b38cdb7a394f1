// Loading 1,000 and 5,000 GIF files into the window's list, and where the
// time goes. A run's time per file should not grow with the files: the two
// sizes side by side show a cost that grows with the rows already listed.
//
//  BM_LoadFilesIntoTheList   the whole road: the loading job started on the
//                            window, every file read, every row added, until the
//                            job's thread has ended; shown:1 with the window on
//                            screen, shown:0 with it hidden (nothing is painted:
//                            the difference is the painting of the status line).
//                            Its counter max_ui_gap_ms is the longest the UI
//                            thread went without running a 5 ms timer meanwhile:
//                            the window stays responsive when it stays small.
//  BM_ReadImageRow           reading one file's row on its own (stat, open,
//                            frame count, first frame's size): the job's share
//  BM_SynchronizeRoundTrip   one empty call from a job thread onto the UI thread
//                            and back (a row costs two: its status, its row)
//  BM_AddRow                 appending rows to the list with redrawing held
//                            back, as the job's AddImageRow does
//
// The files are small single-frame GIFs (48 x 32, 4-bit), written once.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gif_writer.h"
#include "imaging/multi_frame_image.h"
#include "jobs/reading_process.h"
#include "temp_folder.h"
#include "ui/image_list_model.h"
#include "ui/main_window.h"
#include "ui/toolkit/job_thread.h"
#include "ui/toolkit/list_view.h"
#include "ui/toolkit/look.h"

namespace {

namespace ts = tarnwell::test_support;
using tarnwell::ui::TMainForm;

constexpr int kMostFiles = 5000;

// The first `count` files (at most kMostFiles), written on first use and
// removed at exit.
std::vector<std::string> Files(std::int64_t count) {
  static ts::TTempFolder folder;
  static const std::vector<std::string> files = [] {
    std::vector<std::string> paths;
    for (int i = 0; i < kMostFiles; ++i) {
      ts::GifImage gif;
      gif.ScreenWidth = 48;
      gif.ScreenHeight = 32;
      gif.GlobalPalette = ts::DistinctPalette(16, static_cast<unsigned>(i));
      ts::GifFrame frame;
      frame.Width = 48;
      frame.Height = 32;
      frame.Indices = ts::PatternIndices(48, 32, 16, static_cast<unsigned>(i));
      gif.Frames.push_back(frame);
      paths.push_back(folder.File("image " + std::to_string(i) + ".gif"));
      ts::WriteGif(paths.back(), gif);
    }
    return paths;
  }();
  return {files.begin(), files.begin() + std::min<std::int64_t>(count, kMostFiles)};
}

void BM_LoadFilesIntoTheList(benchmark::State& state) {
  const std::vector<std::string> files = Files(state.range(1));
  const int fileCount = static_cast<int>(files.size());
  TMainForm form;
  if (state.range(0) != 0) {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
      state.SkipWithError("the window was not shown");
      return;
    }
  }
  double maxGapMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    form.ImageListModel->Clear();
    state.ResumeTiming();

    QElapsedTimer sinceTick;
    double gap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      gap = std::max(gap, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
      sinceTick.restart();
    });
    tick.start(5);
    sinceTick.start();
    form.StartReading(files);
    while (form.JobRunning()) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    tick.stop();
    maxGapMs = std::max(maxGapMs, gap);
    if (form.ImageListModel->Count() != fileCount) {
      state.SkipWithError("not every file became a row");
    }
  }
  state.SetItemsProcessed(state.iterations() * fileCount);
  state.counters["max_ui_gap_ms"] = maxGapMs;
}
BENCHMARK(BM_LoadFilesIntoTheList)
    ->ArgNames({"shown", "files"})
    ->ArgsProduct({{1, 0}, {1000, kMostFiles}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ReadImageRow(benchmark::State& state) {
  const std::vector<std::string> files = Files(1000);
  TMainForm form;  // the program's image library and its one image
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tarnwell::jobs::ReadImageRow(form.Images(), files[i]));
    i = (i + 1) % files.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadImageRow)->Unit(benchmark::kMicrosecond);

// A job whose body makes `calls` empty calls onto the UI thread.
class TPingJob final : public tarnwell::ui::TJobThread {
 public:
  explicit TPingJob(int calls) : calls_(calls) {}

 protected:
  void Execute() override {
    for (int i = 0; i < calls_; ++i) {
      Synchronize([] {});
    }
  }

 private:
  const int calls_;
};

void BM_SynchronizeRoundTrip(benchmark::State& state) {
  constexpr int kCalls = 2000;
  for (auto _ : state) {
    bool ended = false;
    auto* job = new TPingJob(kCalls);
    QObject::connect(job, &tarnwell::ui::TJobThread::Ended, [&ended] { ended = true; });
    job->Start();
    while (!ended) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_SynchronizeRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AddRow(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TMainForm form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) {
    state.SkipWithError("the window was not shown");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    form.ImageListModel->Clear();
    form.sListViewImages->setUpdatesEnabled(false);
    state.ResumeTiming();
    for (int i = 0; i < rows; ++i) {
      std::vector<tarnwell::ui::TImageRow> row;
      row.push_back({{"/tmp/images/image " + std::to_string(i) + ".gif", 1, 48, 32, 279}, true});
      form.ImageListModel->Append(std::move(row));
    }
    state.PauseTiming();
    form.sListViewImages->setUpdatesEnabled(true);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_AddRow)->ArgName("rows")->Arg(1000)->Arg(kMostFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  tarnwell::ui::ApplyLook(app);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
