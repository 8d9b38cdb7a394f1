// Replays kept fuzz inputs through the fuzz target's own function, in every build
// (no libFuzzer needed): the seed corpus and every fixed finding run in each test
// run, under the sanitizers too.
//
// Usage: tarnwell-fuzz-replay [--verbose] FILE_OR_FOLDER...
// A folder stands for the regular files in it, in name order (not its subfolders,
// not its hidden files).
// Each file's name goes to stderr before it runs, so a crash names its input.
// Exit status 0 when every input ran; a finding aborts the process (see
// gif_to_pdf.h); 2 for a usage error or an input that cannot be read.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gif_to_pdf.h"
#include "imaging/image_library.h"

namespace {

namespace fs = std::filesystem;

bool Inputs(const fs::path& argument, std::vector<fs::path>& files) {
  std::error_code error;
  if (fs::is_regular_file(argument, error)) {
    files.push_back(argument);
    return true;
  }
  if (!fs::is_directory(argument, error)) return false;
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(argument, error)) {
    if (entry.is_regular_file() && !entry.path().filename().string().starts_with(".")) {
      found.push_back(entry.path());
    }
  }
  if (error) return false;
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
  return true;
}

bool ReadAll(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return false;
  bytes.resize(static_cast<std::size_t>(size));
  std::ifstream in(path, std::ios::binary);
  return in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())).good() ||
         bytes.empty();
}

}  // namespace

int main(int argc, char** argv) {
  bool verbose = false;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--verbose") == 0) {
      verbose = true;
    } else if (!Inputs(argv[i], files)) {
      std::fprintf(stderr, "tarnwell-fuzz-replay: cannot read %s\n", argv[i]);
      return 2;
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "Usage: tarnwell-fuzz-replay [--verbose] FILE_OR_FOLDER...\n");
    return 2;
  }
  const tarnwell::imaging::TImageLibrary library;
  for (const fs::path& file : files) {
    std::fprintf(stderr, "%s\n", file.string().c_str());
    std::vector<std::uint8_t> bytes;
    if (!ReadAll(file, bytes)) {
      std::fprintf(stderr, "tarnwell-fuzz-replay: cannot read %s\n", file.string().c_str());
      return 2;
    }
    const tarnwell::fuzz::TConversionCounts counts = tarnwell::fuzz::ConvertGifBytes(library, bytes);
    if (verbose) {
      std::fprintf(stderr, "  %d frames: %d pages (%d incomplete), %d failed, %d skipped; %zu PDF bytes\n",
                   counts.Frames, counts.Pages, counts.IncompleteFrames, counts.FailedFrames, counts.SkippedFrames,
                   counts.PdfBytes);
      if (!counts.Damage.empty()) std::fprintf(stderr, "  damage: %s\n", counts.Damage.c_str());
      if (!counts.FirstFailure.empty()) std::fprintf(stderr, "  first refused: %s\n", counts.FirstFailure.c_str());
    }
  }
  std::fprintf(stderr, "%zu inputs replayed\n", files.size());
  return 0;
}
