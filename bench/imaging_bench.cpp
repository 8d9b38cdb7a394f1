// Decoding every frame of an animated GIF of 320 x 240 frames.
//
//  BM_FreeImagePathFrames    FreeImage opening the file by its path (its stdio reading)
//  BM_FreeImageMemoryFrames  FreeImage decoding from a copy of the file in memory
//  BM_HandleFrames           TMultiFrameImage: the buffered handle reading we use
//  BM_FrameBitmaps           TMultiFrameImage, each frame also made into a pfDevice bitmap
//
// Each iteration opens the file and locks and unlocks every frame; the reported time
// is per frame (items_per_second is frames per second).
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

namespace ts = tarnwell::testsupport;

constexpr int kFrames = 20;

// A temporary animation: noisy 256-colour frames, local palettes, like a screen capture.
class AnimationFile {
 public:
  AnimationFile() {
    path_ = (std::filesystem::temp_directory_path() / ("tarnwell-bench-" + std::to_string(::getpid()) + ".gif"))
                .string();
    ts::GifImage gif;
    gif.ScreenWidth = 320;
    gif.ScreenHeight = 240;
    gif.LoopCount = 0;
    for (unsigned i = 0; i < kFrames; ++i) {
      ts::GifFrame frame;
      frame.Width = 320;
      frame.Height = 240;
      frame.LocalPalette = ts::DistinctPalette(256, i);
      frame.Indices = ts::PatternIndices(320, 240, 256, i);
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

const AnimationFile& File() {
  static const AnimationFile file;
  return file;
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
  const char* path = File().Path().c_str();
  for (auto _ : state) {
    const FREE_IMAGE_FORMAT type = FreeImage_GetFileType(path, 0);
    FIMULTIBITMAP* image = FreeImage_OpenMultiBitmap(type, path, FALSE, TRUE, TRUE, 0);
    DecodeAll(state, image);
    FreeImage_CloseMultiBitmap(image, 0);
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_FreeImagePathFrames)->Unit(benchmark::kMillisecond);

void BM_FreeImageMemoryFrames(benchmark::State& state) {
  const tarnwell::imaging::TImageLibrary library;
  std::ifstream in(File().Path(), std::ios::binary);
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
BENCHMARK(BM_FreeImageMemoryFrames)->Unit(benchmark::kMillisecond);

void BM_HandleFrames(benchmark::State& state) {
  const tarnwell::imaging::TImageLibrary library;
  tarnwell::imaging::TMultiFrameImage image(library);
  for (auto _ : state) {
    image.OpenMultiFrameImage(File().Path());
    for (int i = 0; i < image.FrameCount(); ++i) {
      const tarnwell::imaging::TFrameLock lock(image, i);
      if (!lock.Locked()) state.SkipWithError("frame did not decode");
    }
    image.CloseMultiFrameImage();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_HandleFrames)->Unit(benchmark::kMillisecond);

void BM_FrameBitmaps(benchmark::State& state) {
  const tarnwell::imaging::TImageLibrary library;
  tarnwell::imaging::TMultiFrameImage image(library);
  for (auto _ : state) {
    image.OpenMultiFrameImage(File().Path());
    for (int i = 0; i < image.FrameCount(); ++i) {
      const tarnwell::imaging::TFrameLock lock(image, i);
      benchmark::DoNotOptimize(image.CreateFrameBitmap());
    }
    image.CloseMultiFrameImage();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_FrameBitmaps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
