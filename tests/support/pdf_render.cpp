// The reading helpers that run programs: finding and running the PDF readers, and
// the pages they render as PPM files.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "child_process.h"
#include "pdf_inspect.h"

namespace tarnwell::test_support {

namespace fs = std::filesystem;

bool ToolAvailable(const std::string& program) {
  const char* const path = std::getenv("PATH");
  if (path == nullptr || program.empty() || program.find('/') != std::string::npos) return false;
  std::string_view folders(path);
  while (true) {
    const std::size_t colon = folders.find(':');
    const std::string folder(folders.substr(0, colon));
    const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + program;
    std::error_code ignored;
    if (fs::is_regular_file(candidate, ignored) && ::access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    folders.remove_prefix(colon + 1);
  }
}

int RunProgram(const std::vector<std::string>& argv, std::string* output) {
  if (argv.empty()) throw std::runtime_error("no program to run");
  const TProcessResult result = RunProcess(argv);
  if (output != nullptr) output->append(result.Out).append(result.Err);
  return result.ExitCode;
}

namespace {

// `command` split into words: blanks separate words; '...' keeps everything up to
// the next quote, "..." the same but a backslash escapes the next character, as
// does a backslash outside quotes. Throws for an unclosed quote.
std::vector<std::string> SplitWords(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (std::size_t at = 0; at < command.size(); ++at) {
    const char c = command[at];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == '\'' || c == '"') {
      const std::size_t close = command.find(c, at + 1);
      if (close == std::string::npos) throw std::runtime_error("unclosed quote in: " + command);
      for (std::size_t i = at + 1; i < close; ++i) {
        if (c == '"' && command[i] == '\\' && i + 1 < close) ++i;
        word += command[i];
      }
      at = close;
    } else if (c == '\\' && at + 1 < command.size()) {
      word += command[++at];
    } else {
      word += c;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

// Runs a renderer; throws with what it printed when it fails.
void RunRenderer(const std::vector<std::string>& argv) {
  std::string output;
  if (RunProgram(argv, &output) != 0) throw std::runtime_error(argv.front() + " failed: " + output);
}

// The "page*" files of `workDir` in name order, which is page order: both renderers
// pad page numbers to one width.
std::vector<RgbImage> ReadPageFiles(const std::string& workDir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(workDir)) {
    if (entry.path().filename().string().rfind("page", 0) == 0) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<RgbImage> pages;
  for (const fs::path& file : files) pages.push_back(ParsePpm(ReadFileBytes(file.string())));
  return pages;
}

}  // namespace

int RunCommand(const std::string& command, std::string* output) {
  return RunProgram(SplitWords(command), output);
}

void PrintTo(const RgbImage& image, std::ostream* out) {
  std::uint32_t digest = 2166136261U;  // FNV-1a of the samples
  for (const std::uint8_t byte : image.Pixels) digest = (digest ^ byte) * 16777619U;
  *out << image.Width << " x " << image.Height << " RGB, " << image.Pixels.size() << " bytes, digest " << std::hex
       << digest << std::dec;
}

RgbImage RenderPage(const std::string& pdfPath, int page, const std::string& workDir, int scale) {
  const std::string prefix = workDir + "/render";
  const std::string number = std::to_string(page);
  RunRenderer({"pdftoppm", "-r", std::to_string(72 * scale), "-singlefile", "-f", number, "-l", number, pdfPath,
               prefix});
  return ParsePpm(ReadFileBytes(prefix + ".ppm"));
}

RgbImage RenderPageMupdf(const std::string& pdfPath, int page, const std::string& workDir) {
  const std::string target = workDir + "/render-mupdf.ppm";
  RunRenderer({"mutool", "draw", "-q", "-r", "72", "-o", target, pdfPath, std::to_string(page)});
  return ParsePpm(ReadFileBytes(target));
}

std::vector<RgbImage> RenderAllPages(const std::string& pdfPath, const std::string& workDir, int scale) {
  RunRenderer({"pdftoppm", "-r", std::to_string(72 * scale), pdfPath, workDir + "/page"});
  return ReadPageFiles(workDir);
}

std::vector<RgbImage> RenderAllPagesMupdf(const std::string& pdfPath, const std::string& workDir) {
  RunRenderer({"mutool", "draw", "-q", "-r", "72", "-o", workDir + "/page-%04d.ppm", pdfPath});
  return ReadPageFiles(workDir);
}

std::vector<RgbImage> CoalescedFramesImageMagick(const std::vector<std::string>& files, const std::string& workDir) {
  std::vector<std::string> argv = {"convert-im6.q16"};
  // "-alpha set" first: otherwise ImageMagick starts the screen of a file without
  // a transparent colour filled with its background colour, where browsers show it
  // transparent.
  for (const std::string& file : files) argv.insert(argv.end(), {"(", file, "-alpha", "set", "-coalesce", ")"});
  argv.insert(argv.end(), {"-background", "white", "-alpha", "remove", "-alpha", "off", "-depth", "8", "+adjoin",
                           "ppm:" + workDir + "/page-%04d.ppm"});
  RunRenderer(argv);
  return ReadPageFiles(workDir);
}

RgbImage ParsePpm(std::string_view bytes) {
  std::size_t at = 0;
  auto token = [&]() {
    while (at < bytes.size()) {
      if (bytes[at] == '#') {
        while (at < bytes.size() && bytes[at] != '\n') ++at;
      } else if (bytes[at] == ' ' || bytes[at] == '\n' || bytes[at] == '\r' || bytes[at] == '\t') {
        ++at;
      } else {
        break;
      }
    }
    const std::size_t start = at;
    while (at < bytes.size() && !(bytes[at] == ' ' || bytes[at] == '\n' || bytes[at] == '\r' || bytes[at] == '\t')) {
      ++at;
    }
    return std::string(bytes.substr(start, at - start));
  };
  if (token() != "P6") throw std::runtime_error("not a binary PPM");
  RgbImage image;
  image.Width = std::stoi(token());
  image.Height = std::stoi(token());
  if (token() != "255") throw std::runtime_error("PPM maxval is not 255");
  ++at;  // the single whitespace byte before the samples
  const std::size_t size = static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 3;
  if (at + size > bytes.size()) throw std::runtime_error("PPM truncated");
  image.Pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
  return image;
}

}  // namespace tarnwell::test_support
