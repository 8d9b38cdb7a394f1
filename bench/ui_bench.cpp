// The image list's commands on long lists (1,000 and 5,000 rows), each timed from
// the click to the end of the repaint it causes, in a shown window on Qt's
// offscreen platform (unless QT_QPA_PLATFORM names another).
//
//  BM_SelectAll           every row unticked, Select all
//  BM_InverseSelection    every other row ticked, Inverse selection
//  BM_Remove              every other row ticked, Remove, answered Yes
//  BM_Clear               Clear, answered Yes
//  BM_RemoveDuplications  each path twice (the second half repeats the first)
//  BM_MoveUp              every other row ticked from the second on, Move up
//  BM_MoveUpRun           every row but the first ticked, Move up
//  BM_MoveDown            every other row ticked from the first on, Move down
//  BM_SortByName          the rows' numbers counting down ("holiday-4999" first),
//                         Edit > Sort by name
//
// The list is filled anew, untimed, before every iteration.
#include "ui/image_list_model.h"
#include "ui/image_list_part.h"
#include "ui/main_form.h"
#include "main_form_access.h"

#include "ui/toolkit/look.h"
#include "ui/toolkit/message_box.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using tarnwell::ui::TImageListPart;
using tarnwell::ui::TMainForm;

TMainForm* form = nullptr;

// Fills the list with `rows` rows of `distinct` different paths (repeating,
// numbered counting down when `countDown`), ticked where `ticked` says.
void Fill(int rows, int distinct, const std::function<bool(int)>& ticked, bool countDown = false) {
  tarnwell::ui::TImageListModel& model = tarnwell::ui::Inside(*form).ImageList().Model();
  model.Clear();
  std::vector<tarnwell::ui::TImageRow> filled;
  filled.reserve(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    const int number = (countDown ? rows - 1 - i : i) % distinct;
    tarnwell::ui::TImageRow row;
    row.File.Path = "/home/someone/Pictures/animations/holiday-";
    row.File.Path.append(std::to_string(number)).append(".gif");
    row.File.Frames = 12;
    row.File.Width = 320;
    row.File.Height = 240;
    row.File.Size = 87040;
    row.Ticked = ticked(i);
    filled.push_back(std::move(row));
  }
  model.Append(std::move(filled));
  QApplication::processEvents();
}

void RunCommand(benchmark::State& state, int distinctDivisor, const std::function<bool(int)>& ticked,
                void (TImageListPart::*command)(), bool countDown = false) {
  const auto rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Fill(rows, rows / distinctDivisor, ticked, countDown);
    state.ResumeTiming();
    (tarnwell::ui::Inside(*form).ImageList().*command)();
    QApplication::processEvents();  // the repaint
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

void BM_SelectAll(benchmark::State& state) {
  RunCommand(state, 1, [](int) { return false; }, &TImageListPart::ClickSelectAll);
}
void BM_InverseSelection(benchmark::State& state) {
  RunCommand(state, 1, [](int i) { return i % 2 == 0; }, &TImageListPart::ClickInverseSelection);
}
void BM_Remove(benchmark::State& state) {
  RunCommand(state, 1, [](int i) { return i % 2 == 0; }, &TImageListPart::ClickRemove);
}
void BM_Clear(benchmark::State& state) {
  RunCommand(state, 1, [](int) { return true; }, &TImageListPart::ClickClear);
}
void BM_RemoveDuplications(benchmark::State& state) {
  RunCommand(state, 2, [](int) { return true; }, &TImageListPart::RemoveDuplicates);
}
void BM_MoveUp(benchmark::State& state) {
  RunCommand(state, 1, [](int i) { return i % 2 == 1; }, &TImageListPart::ClickMoveUp);
}
void BM_MoveUpRun(benchmark::State& state) {
  RunCommand(state, 1, [](int i) { return i > 0; }, &TImageListPart::ClickMoveUp);
}
void BM_MoveDown(benchmark::State& state) {
  RunCommand(state, 1, [](int i) { return i % 2 == 0; }, &TImageListPart::ClickMoveDown);
}
void BM_SortByName(benchmark::State& state) {
  RunCommand(state, 1, [](int) { return true; }, &TImageListPart::SortByName, /*countDown=*/true);
}

void ListSizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5);
}

BENCHMARK(BM_SelectAll)->Apply(ListSizes);
BENCHMARK(BM_InverseSelection)->Apply(ListSizes);
BENCHMARK(BM_Remove)->Apply(ListSizes);
BENCHMARK(BM_Clear)->Apply(ListSizes);
BENCHMARK(BM_RemoveDuplications)->Apply(ListSizes);
BENCHMARK(BM_MoveUp)->Apply(ListSizes);
BENCHMARK(BM_MoveUpRun)->Apply(ListSizes);
BENCHMARK(BM_MoveDown)->Apply(ListSizes);
BENCHMARK(BM_SortByName)->Apply(ListSizes);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  tarnwell::ui::ApplyLook(app);
  TMainForm window;
  window.show();
  QApplication::processEvents();
  form = &window;
  // Questions are answered Yes, information boxes OK, without a box.
  tarnwell::ui::SetMessageResponder([](const tarnwell::ui::TMessageRequest& request) {
    return request.Buttons == tarnwell::ui::TButtons::YesNo ? tarnwell::ui::TAnswer::Yes
                                                            : tarnwell::ui::TAnswer::Ok;
  });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
