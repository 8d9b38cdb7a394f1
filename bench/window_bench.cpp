// The window's jobs, timed: loading files into the list and converting from the
// window, and where the time goes. A run's time per file should not grow with the
// files: the two list sizes side by side show a cost that grows with the rows
// already listed.
//
//  BM_LoadFilesIntoTheList   the whole road: the loading job started on the
//                            window, every file read, every row shown, until the
//                            job's thread has ended; shown:1 with the window on
//                            screen, shown:0 with it hidden (nothing is painted).
//                            Its counters: max_ui_gap_ms, the longest the UI
//                            thread went without running a 5 ms timer meanwhile
//                            (the window stays responsive when it stays small),
//                            and batches, how many times rows joined the list
//                            (the list and its counter grow that often).
//  BM_ReadImageRow           reading one file's row on its own (stat, open,
//                            frame count, first frame's size): the job's share
//  BM_SynchronizeRoundTrip   one empty call from a job thread onto the UI thread
//                            and back (what every report cost before reports
//                            stopped waiting; calls that need the user still do)
//  BM_AppendRows             appending rows to the shown list in batches of 50
//
// Two more measure what bench/window_vs_convert sets up, and skip otherwise:
//  BM_ListFolder             the GIF files of $TARNWELL_BENCH_FOLDER listed in
//                            the shown window, as Add folder lists them; its
//                            counter accessible says whether an accessibility
//                            bridge was listening
//  BM_ConvertInTheWindow     $TARNWELL_BENCH_GIF converted from the shown window,
//                            from the press of Start until the job has ended; its
//                            counter pdf_bytes is the size of the PDF written
//
// The files of BM_LoadFilesIntoTheList are small single-frame GIFs (48 x 32,
// 4-bit), written once. Runs on Qt's offscreen platform unless QT_QPA_PLATFORM
// says otherwise.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gif_writer.h"
#include "imaging/multi_frame_image.h"
#include "jobs/image_gathering.h"
#include "jobs/reading_process.h"
#include "temp_folder.h"
#include "ui/image_list_model.h"
#include "ui/image_list_part.h"
#include "ui/main_form.h"
#include "main_form_access.h"
#include "ui/job_thread.h"
#include "ui/toolkit/look.h"
#include "ui/toolkit/message_box.h"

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

// Shows `form`; false (and the benchmark skipped) when it cannot be shown.
bool Show(TMainForm& form, benchmark::State& state) {
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) {
    state.SkipWithError("the window was not shown");
    return false;
  }
  return true;
}

void WaitForTheJob(const TMainForm& form) {
  while (tarnwell::ui::Inside(form).JobRunning()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

// Loads `files` into `form`'s emptied list and waits until the job has ended;
// the time is the benchmark's, the rest its counters.
void LoadIntoTheList(benchmark::State& state, TMainForm& form, const std::vector<std::string>& files) {
  const int fileCount = static_cast<int>(files.size());
  tarnwell::ui::TImageListModel& model = tarnwell::ui::Inside(form).ImageList().Model();
  double maxGapMs = 0;
  int batches = 0;
  for (auto _ : state) {
    state.PauseTiming();
    model.Clear();
    state.ResumeTiming();

    QElapsedTimer sinceTick;
    double gap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      gap = std::max(gap, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
      sinceTick.restart();
    });
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    tick.start(5);
    sinceTick.start();
    tarnwell::ui::Inside(form).StartReading(files);
    WaitForTheJob(form);
    tick.stop();
    maxGapMs = std::max(maxGapMs, gap);
    batches = static_cast<int>(inserted.count());
    if (model.Count() != fileCount) {
      state.SkipWithError("not every file became a row");
    }
  }
  state.SetItemsProcessed(state.iterations() * fileCount);
  state.counters["max_ui_gap_ms"] = maxGapMs;
  state.counters["batches"] = batches;
  state.counters["accessible"] = QAccessible::isActive() ? 1 : 0;
}

void BM_LoadFilesIntoTheList(benchmark::State& state) {
  const std::vector<std::string> files = Files(state.range(1));
  TMainForm form;
  if (state.range(0) != 0 && !Show(form, state)) {
    return;
  }
  LoadIntoTheList(state, form, files);
}
BENCHMARK(BM_LoadFilesIntoTheList)
    ->ArgNames({"shown", "files"})
    ->ArgsProduct({{1, 0}, {1000, kMostFiles}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ReadImageRow(benchmark::State& state) {
  const std::vector<std::string> files = Files(1000);
  TMainForm form;  // the program's image library
  tarnwell::imaging::TMultiFrameImage images(tarnwell::ui::Inside(form).ImageLibrary());
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tarnwell::jobs::ReadImageRow(images, files[i]));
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
  void Work() override {
    for (int i = 0; i < calls_; ++i) {
      RunOnUiThread([] {});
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
    job->start();
    while (!ended) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_SynchronizeRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AppendRows(benchmark::State& state) {
  constexpr int kBatch = 50;
  const int rows = static_cast<int>(state.range(0));
  TMainForm form;
  if (!Show(form, state)) {
    return;
  }
  tarnwell::ui::TImageListModel& model = tarnwell::ui::Inside(form).ImageList().Model();
  for (auto _ : state) {
    state.PauseTiming();
    model.Clear();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    for (int i = 0; i < rows; i += kBatch) {
      std::vector<tarnwell::ui::TImageRow> batch;
      for (int j = i; j < std::min(rows, i + kBatch); ++j) {
        batch.push_back({{"/tmp/images/image " + std::to_string(j) + ".gif", 1, 48, 32, 279}, true});
      }
      model.Append(std::move(batch));
      QCoreApplication::processEvents();  // the list shows each batch
    }
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_AppendRows)->ArgName("rows")->Arg(1000)->Arg(kMostFiles)->Unit(benchmark::kMillisecond);

// ---- What bench/window_vs_convert measures ----

void BM_ListFolder(benchmark::State& state) {
  const QString folder = qEnvironmentVariable("TARNWELL_BENCH_FOLDER");
  if (folder.isEmpty()) {
    state.SkipWithError("TARNWELL_BENCH_FOLDER names no folder");
    return;
  }
  const std::vector<std::string> files = tarnwell::jobs::FindGifFilesInFolder(folder.toStdString());
  TMainForm form;
  if (!Show(form, state)) {
    return;
  }
  LoadIntoTheList(state, form, files);
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ConvertInTheWindow(benchmark::State& state) {
  const QString gif = qEnvironmentVariable("TARNWELL_BENCH_GIF");
  if (gif.isEmpty()) {
    state.SkipWithError("TARNWELL_BENCH_GIF names no file");
    return;
  }
  const ts::TTempFolder folder;
  TMainForm form;
  if (!Show(form, state)) {
    return;
  }
  tarnwell::ui::Inside(form).StartReading({gif.toStdString()});
  WaitForTheJob(form);
  // As tarnwell-convert is run beside it: nothing opened afterwards, an output of its own.
  form.findChild<QAbstractButton*>(QStringLiteral("sSpeedButtonOpenPDF"))->click();
  const std::string output = folder.File("window.pdf");
  form.findChild<QLineEdit*>(QStringLiteral("sFilenameEditOutput"))->setText(QString::fromStdString(output));
  auto* start = form.findChild<QAbstractButton*>(QStringLiteral("sBitBtnStart"));
  for (auto _ : state) {
    start->click();  // the replace question of later rounds is answered Yes
    WaitForTheJob(form);
  }
  std::error_code error;
  state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(output, error));
  if (error) {
    state.SkipWithError("no PDF was written");
  }
}
BENCHMARK(BM_ConvertInTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const ts::TTempFolder configHome;  // the user's own settings stay untouched
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configHome.Path().string()));
  QApplication app(argc, argv);
  tarnwell::ui::ApplyLook(app);
  // Questions are answered Yes, other boxes OK, without a box.
  tarnwell::ui::SetMessageResponder([](const tarnwell::ui::TMessageRequest& request) {
    return request.Buttons == tarnwell::ui::TButtons::YesNo ? tarnwell::ui::TAnswer::Yes
                                                            : tarnwell::ui::TAnswer::Ok;
  });
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
