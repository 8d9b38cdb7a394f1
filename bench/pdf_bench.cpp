// Benchmarks of the PDF engine: making an image's samples from a bitmap, saving
// documents of 100 noisy 320 x 240 images to memory and to a file, documents of
// many tiny pages (time per page must not grow with the page count), and one frame
// as large as a bitmap may be (run it under /usr/bin/time -v for its peak memory).
//
// Frames are handed over as the converter hands them (by ownership), so images are
// deflated by the document's background workers while it fills; the build and
// save figures below share that work between them (and the workers go on while the
// timing is paused); the whole job is BM_BuildAndSaveHundredImages, with
// background compression off (0) and on (1).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pdf/document.h"

namespace {

using tarnwell::pdf::TBitmap;
using tarnwell::pdf::TPdfDocument;
using tarnwell::pdf::TPixelFormat;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Noisy pixels: they do not compress well, as photographs and dithered GIFs do not.
TBitmap NoisyBitmap(TPixelFormat format, std::uint32_t seed) {
  TBitmap bitmap(kWidth, kHeight, format);
  std::uint32_t state = seed * 2654435761u + 1;
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* row = bitmap.ScanLine(y);
    for (std::size_t i = 0; i < bitmap.BytesPerRow(); ++i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      row[i] = static_cast<std::uint8_t>(state);
    }
  }
  return bitmap;
}

// The samples of one frame, made from its bitmap as a deflate would take them.
void ImageSamples(benchmark::State& state, TPixelFormat format) {
  const TBitmap bitmap = NoisyBitmap(format, 1);
  for (auto _ : state) {
    tarnwell::pdf::TCountingStream target;
    tarnwell::pdf::TImageSamples(bitmap).WriteTo(target);
    benchmark::DoNotOptimize(target.Position());
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 3);
}

void BM_ImageSamples_pf24bit(benchmark::State& state) { ImageSamples(state, TPixelFormat::pf24bit); }
void BM_ImageSamples_pfDevice(benchmark::State& state) { ImageSamples(state, TPixelFormat::pfDevice); }
BENCHMARK(BM_ImageSamples_pf24bit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImageSamples_pfDevice)->Unit(benchmark::kMicrosecond);

// A document of 100 pages as the converter makes it.
std::unique_ptr<TPdfDocument> HundredImageDocument(const std::vector<TBitmap>& frames, bool background = true) {
  auto document = std::make_unique<TPdfDocument>(false, 1252, false);
  document->SetBackgroundCompression(background);
  document->SetInformation("Tarnwell", "Tarnwell", "Benchmark", "", "", "");
  for (const TBitmap& frame : frames) {
    auto* page = document->AddPage();
    page->SetPageWidth(kWidth);
    page->SetPageHeight(kHeight);
    const std::string name = document->ImageForBitmap(std::make_unique<TBitmap>(frame));
    document->Canvas()->DrawXObject(0, 0, kWidth, kHeight, name);
  }
  return document;
}

std::vector<TBitmap> HundredFrames() {
  std::vector<TBitmap> frames;
  for (std::uint32_t i = 0; i < 100; ++i) frames.push_back(NoisyBitmap(TPixelFormat::pfDevice, i + 1));
  return frames;
}

// Building the document (samples into the streams) without saving it.
void BM_BuildHundredImages(benchmark::State& state) {
  const std::vector<TBitmap> frames = HundredFrames();
  for (auto _ : state) benchmark::DoNotOptimize(HundredImageDocument(frames));
  state.SetBytesProcessed(state.iterations() * 100 * kWidth * kHeight * 3);
}
BENCHMARK(BM_BuildHundredImages)->Unit(benchmark::kMillisecond);

// Saving (deflate and write) only: a document is saved once, so each iteration
// builds a fresh one outside the timing.
void BM_SaveHundredImagesToMemory(benchmark::State& state) {
  const std::vector<TBitmap> frames = HundredFrames();
  std::size_t size = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto document = HundredImageDocument(frames);
    tarnwell::pdf::THeapMemoryStream target;
    state.ResumeTiming();
    document->WriteToStream(target);
    size = target.Size();
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
  state.counters["file_bytes"] = static_cast<double>(size);
  state.SetBytesProcessed(state.iterations() * 100 * kWidth * kHeight * 3);
}
BENCHMARK(BM_SaveHundredImagesToMemory)->Unit(benchmark::kMillisecond);

void BM_SaveHundredImagesToFile(benchmark::State& state) {
  const std::vector<TBitmap> frames = HundredFrames();
  char folder[] = "/tmp/tarnwell-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const std::string path = std::string(folder) + "/hundred.pdf";
  for (auto _ : state) {
    state.PauseTiming();
    auto document = HundredImageDocument(frames);
    state.ResumeTiming();
    if (!document->WriteToFile(path)) state.SkipWithError("WriteToFile failed");
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
  std::remove(path.c_str());
  rmdir(folder);
  state.SetBytesProcessed(state.iterations() * 100 * kWidth * kHeight * 3);
}
BENCHMARK(BM_SaveHundredImagesToFile)->Unit(benchmark::kMillisecond);

// The whole job: filling the document and saving it to memory. Real time, since the
// deflating happens on other threads too.
void BM_BuildAndSaveHundredImages(benchmark::State& state) {
  const std::vector<TBitmap> frames = HundredFrames();
  const bool background = state.range(0) != 0;
  for (auto _ : state) {
    auto document = HundredImageDocument(frames, background);
    tarnwell::pdf::THeapMemoryStream target;
    document->WriteToStream(target);
    benchmark::DoNotOptimize(target.Memory());
  }
  state.SetBytesProcessed(state.iterations() * 100 * kWidth * kHeight * 3);
}
BENCHMARK(BM_BuildAndSaveHundredImages)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Documents of 1,000 to 50,000 pages of a 1 x 1 frame each, filled as the converter
// fills them (each page finished once drawn) and saved: the cost of a page itself,
// apart from its pixels. The save goes to a stream that only counts, so a
// whole-process measure of peak memory (/usr/bin/time -v with
// --benchmark_filter=BM_TinyPages/50000) shows what the document holds (about the
// file's size: finished pages are kept as their bytes), not the file.
void BM_TinyPages(benchmark::State& state) {
  const auto pages = static_cast<int>(state.range(0));
  const TBitmap frame(1, 1, TPixelFormat::pfDevice);
  std::uint64_t size = 0;
  for (auto _ : state) {
    TPdfDocument document(false, 1252, false);
    document.SetInformation("Tarnwell", "Tarnwell", "Benchmark", "", "", "");
    for (int i = 0; i < pages; ++i) {
      auto* page = document.AddPage();
      page->SetPageWidth(1);
      page->SetPageHeight(1);
      document.Canvas()->DrawXObject(0, 0, 1, 1, document.ImageForBitmap(frame));
      document.FinishPage();
    }
    tarnwell::pdf::TCountingStream target;
    document.WriteToStream(target);
    size = target.Position();
  }
  state.counters["file_bytes"] = static_cast<double>(size);
  // Seconds per page.
  state.counters["per_page"] =
      benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TinyPages)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// One flat frame of 16384 x 16384 pixels (the most a bitmap may hold: 1 GiB in the
// display format, 768 MiB of samples) handed over, filled and saved. Its peak
// memory, measured for the whole process with
//   /usr/bin/time -v tarnwell_pdf_bench --benchmark_filter=BM_LargestFrame
// shows what the engine adds to the bitmap: the samples are never held whole.
void BM_LargestFrame(benchmark::State& state) {
  constexpr int kSide = 16384;
  std::uint64_t size = 0;
  for (auto _ : state) {
    TPdfDocument document(false, 1252, false);
    auto* page = document.AddPage();
    page->SetPageWidth(kSide);
    page->SetPageHeight(kSide);
    auto frame = std::make_unique<TBitmap>(kSide, kSide, TPixelFormat::pfDevice);
    document.Canvas()->DrawXObject(0, 0, kSide, kSide, document.ImageForBitmap(std::move(frame)));
    tarnwell::pdf::TCountingStream target;
    document.WriteToStream(target);
    size = target.Position();
  }
  state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_LargestFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
