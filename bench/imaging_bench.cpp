// Decoding every frame of an animated GIF: 20 noisy 320 x 240 frames (argument 0) or
// 20 flat, cartoon-like 640 x 480 frames (argument 1).
//
//  BM_FreeImagePathFrames    FreeImage opening the file by its path (its stdio reading)
//  BM_FreeImageMemoryFrames  FreeImage decoding from a copy of the file in memory
//  BM_HandleFrames           TMultiFrameImage: the buffered handle reading we use
//  BM_FrameBitmaps           TMultiFrameImage, each frame also made into a pfDevice bitmap
//
// Each iteration opens the file and locks and unlocks every frame; the reported time
// is per frame (items_per_second is frames per second).
//
//  BM_TinyFrames/N           TMultiFrameImage reading every frame of one file of N
//                            1 x 1 frames (N = 1,000, 10,000, 50,000); frame_time is
//                            the time per frame, which must not grow with N.
#include <FreeImage.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gif_writer.h"
#include "imaging/image_library.h"
#include "imaging/multi_frame_image.h"

namespace {

namespace ts = tarnwell::test_support;

constexpr int kFrames = 20;

// Flat content: a few large areas of one colour with straight edges.
std::vector<std::uint8_t> FlatIndices(int width, int height, unsigned seed) {
  std::vector<std::uint8_t> indices;
  indices.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int cell = (x + static_cast<int>(seed) * 7) / 80 + (y / 60) * 8;
      indices.push_back(static_cast<std::uint8_t>(cell % 12));
    }
  }
  return indices;
}

// A temporary animation: noisy 256-colour frames like a screen capture, or flat
// 16-colour frames like a cartoon, each with a local palette.
class AnimationFile {
 public:
  explicit AnimationFile(bool flat) {
    path_ = (std::filesystem::temp_directory_path() /
             ("tarnwell-bench-" + std::to_string(::getpid()) + (flat ? "-flat" : "-noisy") + ".gif"))
                .string();
    const int width = flat ? 640 : 320;
    const int height = flat ? 480 : 240;
    ts::GifImage gif;
    gif.ScreenWidth = width;
    gif.ScreenHeight = height;
    gif.LoopCount = 0;
    for (unsigned i = 0; i < kFrames; ++i) {
      ts::GifFrame frame;
      frame.Width = width;
      frame.Height = height;
      frame.LocalPalette = ts::DistinctPalette(flat ? 16 : 256, i);
      frame.Indices = flat ? FlatIndices(width, height, i) : ts::PatternIndices(width, height, 256, i);
      frame.DelayCentiseconds = 4;
      gif.Frames.push_back(std::move(frame));
    }
    ts::WriteGif(path_, gif);
  }
  ~AnimationFile() { std::filesystem::remove(path_); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

const AnimationFile& File(const benchmark::State& state) {
  static const AnimationFile noisy(false);
  static const AnimationFile flat(true);
  return state.range(0) == 0 ? noisy : flat;
}

void DecodeAll(benchmark::State& state, FIMULTIBITMAP* image) {
  const int pages = FreeImage_GetPageCount(image);
  for (int i = 0; i < pages; ++i) {
    FIBITMAP* page = FreeImage_LockPage(image, i);
    if (!page) state.SkipWithError("frame did not decode");
    benchmark::DoNotOptimize(page);
    FreeImage_UnlockPage(image, page, FALSE);
  }
}

void BM_FreeImagePathFrames(benchmark::State& state) {
  const tarnwell::imaging::TImageLibrary library;
  const char* path = File(state).Path().c_str();
  for (auto _ : state) {
    const FREE_IMAGE_FORMAT type = FreeImage_GetFileType(path, 0);
    FIMULTIBITMAP* image = FreeImage_OpenMultiBitmap(type, path, FALSE, TRUE, TRUE, 0);
    DecodeAll(state, image);
    FreeImage_CloseMultiBitmap(image, 0);
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_FreeImagePathFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FreeImageMemoryFrames(benchmark::State& state) {
  const tarnwell::imaging::TImageLibrary library;
  std::ifstream in(File(state).Path(), std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (auto _ : state) {
    FIMEMORY* memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    FIMULTIBITMAP* image = FreeImage_LoadMultiBitmapFromMemory(FreeImage_GetFileTypeFromMemory(memory, 0), memory, 0);
    DecodeAll(state, image);
    FreeImage_CloseMultiBitmap(image, 0);
    FreeImage_CloseMemory(memory);
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_FreeImageMemoryFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opens the file through TMultiFrameImage each iteration and runs `useFrame` with
// every frame locked in turn.
template <class UseFrame>
void VisitFrames(benchmark::State& state, UseFrame useFrame) {
  const tarnwell::imaging::TImageLibrary library;
  tarnwell::imaging::TMultiFrameImage image(library);
  for (auto _ : state) {
    image.OpenMultiFrameImage(File(state).Path());
    for (int i = 0; i < image.FrameCount(); ++i) {
      const tarnwell::imaging::TFrameLock lock(image, i);
      useFrame(image, lock);
    }
    image.CloseMultiFrameImage();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_HandleFrames(benchmark::State& state) {
  VisitFrames(state, [&](tarnwell::imaging::TMultiFrameImage&, const tarnwell::imaging::TFrameLock& lock) {
    if (!lock.Locked()) state.SkipWithError("frame did not decode");
  });
}
BENCHMARK(BM_HandleFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FrameBitmaps(benchmark::State& state) {
  VisitFrames(state, [](tarnwell::imaging::TMultiFrameImage& image, const tarnwell::imaging::TFrameLock&) {
    benchmark::DoNotOptimize(image.CreateFrameBitmap());
  });
}
BENCHMARK(BM_FrameBitmaps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One animation of `frames` 1 x 1 frames, each with a delay (a graphic control
// extension) as animations have, sharing a two-colour global palette.
class TinyFramesFile {
 public:
  explicit TinyFramesFile(int frames) {
    path_ = (std::filesystem::temp_directory_path() /
             ("tarnwell-bench-" + std::to_string(::getpid()) + "-tiny-" + std::to_string(frames) + ".gif"))
                .string();
    ts::GifImage gif;
    gif.ScreenWidth = 1;
    gif.ScreenHeight = 1;
    gif.LoopCount = 0;
    gif.GlobalPalette = ts::DistinctPalette(2, 5);
    gif.Frames.resize(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < gif.Frames.size(); ++i) {
      ts::GifFrame& frame = gif.Frames[i];
      frame.Width = 1;
      frame.Height = 1;
      frame.Indices = {static_cast<std::uint8_t>(i & 1)};
      frame.DelayCentiseconds = 4;
    }
    ts::WriteGif(path_, gif);
  }
  ~TinyFramesFile() { std::filesystem::remove(path_); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

void BM_TinyFrames(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  const TinyFramesFile file(frames);
  const tarnwell::imaging::TImageLibrary library;
  tarnwell::imaging::TMultiFrameImage image(library);
  for (auto _ : state) {
    image.OpenMultiFrameImage(file.Path());
    if (image.FrameCount() != frames) state.SkipWithError("wrong frame count");
    for (int i = 0; i < image.FrameCount(); ++i) {
      const tarnwell::imaging::TFrameLock lock(image, i);
      if (!lock.Locked()) state.SkipWithError("frame did not decode");
    }
    image.CloseMultiFrameImage();
  }
  state.SetItemsProcessed(state.iterations() * frames);
  state.counters["frame_time"] =
      benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TinyFrames)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
