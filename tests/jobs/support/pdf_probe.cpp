/*
 * Lets tests inspect a written PDF in three ways. The external tools qpdf, pdfinfo, pdftoppm and
 * mutool are run through `RunProcess`, and their text output is parsed. The raw file bytes are
 * scanned with regexes to pull out objects, image streams and the info dictionary. Rendered pages
 * land as PPM files in a `TScratchFolder` that is deleted when the call returns, and are then read
 * back into `TRgbImage` values.
 */
#include "pdf_probe.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "child_process.h"

namespace tarnwell::testsupport {

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with the object.
class TScratchFolder {
 public:
  TScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tarnwell-probe-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so it needs the writable buffer of `pattern`;
    // if the call fails, the constructor throws and the destructor never runs.
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
  }
  ~TScratchFolder() {
    // The error_code overload keeps the destructor from throwing, and any failure to delete is
    // ignored.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

TRgbImage ReadPpm(const fs::path& file) {
  const std::string bytes = ReadFileBytes(file);
  std::istringstream header(bytes);
  std::string magic;
  int maxValue = 0;
  TRgbImage image;
  // Stream extraction skips the whitespace between header fields. For "P6\n2 1\n255\n", tellg
  // stops at 10 on the final newline, so pixels start at byte 11 and need 2 * 1 * 3 = 6 bytes,
  // making 17 bytes in all.
  header >> magic >> image.Width >> image.Height >> maxValue;
  if (magic != "P6" || maxValue != 255) {
    throw std::runtime_error("not an 8-bit PPM: " + file.string());
  }
  const auto start = static_cast<std::size_t>(header.tellg()) + 1;  // one whitespace byte
  const std::size_t size = static_cast<std::size_t>(image.Width) * image.Height * 3;
  if (bytes.size() < start + size) {
    throw std::runtime_error("short PPM: " + file.string());
  }
  image.Rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                   bytes.begin() + static_cast<std::ptrdiff_t>(start + size));
  return image;
}

// Every "N G obj ... endobj" of the file by object number.
std::map<int, std::string> Objects(const std::string& file) {
  std::map<int, std::string> objects;
  // The pattern matches headers like "12 0 obj". The body runs from just after that match to the
  // next "endobj", a header with no "endobj" after it is skipped, and a repeated object number
  // keeps the later body.
  static const std::regex kObjectStart(R"((\d+)\s+\d+\s+obj\b)");
  for (auto it = std::sregex_iterator(file.begin(), file.end(), kObjectStart);
       it != std::sregex_iterator(); ++it) {
    const std::size_t begin = static_cast<std::size_t>(it->position(0) + it->length(0));
    const std::size_t end = file.find("endobj", begin);
    if (end == std::string::npos) {
      continue;
    }
    objects[std::stoi((*it)[1].str())] = file.substr(begin, end - begin);
  }
  return objects;
}

// The first number after `key` in `text` (a direct value), or -1.
long long NumberAfter(const std::string& text, const std::string& key) {
  // An indirect "/Length 7 0 R" would yield 7 here, which is why `StreamData` checks for the
  // reference form first.
  const std::regex pattern(key + R"(\s*(\d+))");
  std::smatch match;
  if (!std::regex_search(text, match, pattern)) {
    return -1;
  }
  return std::stoll(match[1].str());
}

// The stream data of an object, by its direct /Length or else up to "endstream".
std::string StreamData(const std::string& object, const std::map<int, std::string>& all) {
  std::size_t start = object.find("stream");
  if (start == std::string::npos) {
    return {};
  }
  start += 6;
  // The stream keyword is followed by CRLF (two bytes) or by a lone LF or CR (one byte).
  if (object.compare(start, 2, "\r\n") == 0) {
    start += 2;
  } else if (object[start] == '\n' || object[start] == '\r') {
    start += 1;
  }
  const std::string dictionary = object.substr(0, object.find("stream"));
  std::smatch match;
  long long length = -1;
  // For an indirect length, the referenced object's body is parsed as the number (stoll skips its
  // leading whitespace); if that object is absent, the length stays -1.
  if (std::regex_search(dictionary, match, std::regex(R"(/Length\s+(\d+)\s+(\d+)\s+R)"))) {
    const auto target = all.find(std::stoi(match[1].str()));
    if (target != all.end()) {
      length = std::stoll(target->second);
    }
  } else {
    length = NumberAfter(dictionary, "/Length");
  }
  if (length < 0) {
    // Without a usable length, the data runs up to the last "endstream" in the object, including
    // any line break just before it.
    const std::size_t end = object.rfind("endstream");
    return object.substr(start, end - start);
  }
  return object.substr(start, static_cast<std::size_t>(length));
}

}  // namespace

void PrintTo(const TRgbImage& image, std::ostream* out) {
  // These are the 32-bit FNV offset basis and prime, so a failing image comparison prints a short
  // fingerprint instead of every sample.
  std::uint32_t digest = 2166136261U;  // FNV-1a of the samples
  for (const std::uint8_t byte : image.Rgb) {
    digest = (digest ^ byte) * 16777619U;
  }
  *out << image.Width << " x " << image.Height << " RGB, " << image.Rgb.size()
       << " bytes, digest " << std::hex << digest << std::dec;
}

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool QpdfCheckClean(const fs::path& pdf, std::string* report) {
  const TProcessResult result = RunProcess({"qpdf", "--check", pdf.string()});
  if (report != nullptr) {
    *report = result.Out + result.Err;
  }
  // The check counts as clean only if qpdf exits 0, writes nothing to stderr and prints its
  // all-clear line; the report gets both streams whatever the outcome.
  return result.ExitCode == 0 && result.Err.empty() &&
         result.Out.find("No syntax or stream encoding errors found") != std::string::npos;
}

std::vector<TPageSize> PageSizes(const fs::path& pdf) {
  // Passing -box with -l 100000 makes pdfinfo list a MediaBox for each page. Each size is its
  // width and height; a box of 0 0 612 792 gives 612 x 792.
  const TProcessResult result =
      RunProcess({"pdfinfo", "-f", "1", "-l", "100000", "-box", pdf.string()});
  std::vector<TPageSize> sizes;
  static const std::regex kBox(
      R"(Page\s+\d+\s+MediaBox:\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+))");
  for (auto it = std::sregex_iterator(result.Out.begin(), result.Out.end(), kBox);
       it != std::sregex_iterator(); ++it) {
    const double x0 = std::stod((*it)[1].str());
    const double y0 = std::stod((*it)[2].str());
    sizes.push_back({std::stod((*it)[3].str()) - x0, std::stod((*it)[4].str()) - y0});
  }
  return sizes;
}

std::string PdfInfoEntry(const fs::path& pdf, const std::string& key) {
  const TProcessResult result = RunProcess({"pdfinfo", pdf.string()});
  std::istringstream lines(result.Out);
  std::string line;
  while (std::getline(lines, line)) {
    // Only a line that starts with "key:" matches, and the value starts after its padding spaces;
    // "Pages:   3" gives "3". A missing key gives an empty string.
    if (line.rfind(key + ":", 0) == 0) {
      const std::size_t value = line.find_first_not_of(' ', key.size() + 1);
      return value == std::string::npos ? std::string() : line.substr(value);
    }
  }
  return {};
}

namespace {

// Runs a renderer that writes one PPM file per page into `scratch`, and reads them
// in page order (both renderers pad page numbers to one width, so names sort).
std::vector<TRgbImage> RenderedFiles(const std::vector<std::string>& command,
                                     const fs::path& scratch) {
  const TProcessResult result = RunProcess(command);
  if (result.ExitCode != 0) {
    throw std::runtime_error(command.front() + " failed: " + result.Err);
  }
  std::vector<fs::path> files;
  // Every file in the scratch folder is read as a page, so the folder must hold only the
  // renderer's output.
  for (const auto& entry : fs::directory_iterator(scratch)) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<TRgbImage> pages;
  for (const fs::path& file : files) {
    pages.push_back(ReadPpm(file));
  }
  return pages;
}

}  // namespace

std::vector<TRgbImage> RenderPages(const fs::path& pdf) {
  // Pages are rendered at 4 x 72 = 288 dpi. Each page pixel is then taken from the centre of its 4
  // x 4 block, so page pixel (1, 0) reads big pixel (6, 2), at byte offset (2 * width + 6) * 3.
  // The result has one pixel per point, sampled from inside a block rather than on an edge.
  // Integer division drops any partial block.
  constexpr int kScale = 4;
  const TScratchFolder scratch;
  const std::vector<TRgbImage> large = RenderedFiles(
      {"pdftoppm", "-r", std::to_string(72 * kScale), pdf.string(),
       (scratch.Path() / "page").string()},
      scratch.Path());
  std::vector<TRgbImage> pages;
  for (const TRgbImage& big : large) {
    TRgbImage page;
    page.Width = big.Width / kScale;
    page.Height = big.Height / kScale;
    for (int y = 0; y < page.Height; ++y) {
      for (int x = 0; x < page.Width; ++x) {
        const std::size_t at =
            (static_cast<std::size_t>(y * kScale + kScale / 2) * big.Width + x * kScale +
             kScale / 2) * 3;
        page.Rgb.insert(page.Rgb.end(), big.Rgb.begin() + static_cast<std::ptrdiff_t>(at),
                        big.Rgb.begin() + static_cast<std::ptrdiff_t>(at + 3));
      }
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

std::vector<TRgbImage> RenderPagesMuPdf(const fs::path& pdf) {
  const TScratchFolder scratch;
  // %04d pads page numbers to four digits, so "page-0010" sorts after "page-0009".
  return RenderedFiles({"mutool", "draw", "-q", "-r", "72", "-o",
                        (scratch.Path() / "page-%04d.ppm").string(), pdf.string()},
                       scratch.Path());
}

std::vector<TRgbImage> ImageObjects(const fs::path& pdf) {
  const std::string file = ReadFileBytes(pdf);
  const std::map<int, std::string> objects = Objects(file);
  // Images come out in object-number order, because the map is ordered. Any image object that is
  // not 8-bit DeviceRGB throws instead of being skipped.
  static const std::regex kImage(R"(/Subtype\s*/Image\b)");
  std::vector<TRgbImage> images;
  for (const auto& [number, object] : objects) {
    const std::string dictionary = object.substr(0, object.find("stream"));
    if (!std::regex_search(dictionary, kImage)) {
      continue;
    }
    if (!std::regex_search(dictionary, std::regex(R"(/ColorSpace\s*/DeviceRGB\b)")) ||
        NumberAfter(dictionary, "/BitsPerComponent") != 8) {
      throw std::runtime_error("image object " + std::to_string(number) + " is not 8-bit RGB");
    }
    TRgbImage image;
    image.Width = static_cast<int>(NumberAfter(dictionary, "/Width"));
    image.Height = static_cast<int>(NumberAfter(dictionary, "/Height"));
    const std::string data = StreamData(object, objects);
    const std::size_t expected = static_cast<std::size_t>(image.Width) * image.Height * 3;
    if (std::regex_search(dictionary, std::regex(R"(/Filter\s*\[?\s*/FlateDecode\b)"))) {
      // One spare byte lets a stream that inflates to more than width * height * 3 show up as a
      // size mismatch or a zlib error, instead of filling the buffer exactly.
      image.Rgb.resize(expected + 1);
      uLongf size = static_cast<uLongf>(image.Rgb.size());
      if (::uncompress(image.Rgb.data(), &size, reinterpret_cast<const Bytef*>(data.data()),
                       static_cast<uLong>(data.size())) != Z_OK ||
          size != expected) {
        throw std::runtime_error("image object " + std::to_string(number) +
                                 " does not inflate to its size");
      }
      image.Rgb.resize(expected);
    } else {
      if (data.size() != expected) {
        throw std::runtime_error("image object " + std::to_string(number) +
                                 " has the wrong length");
      }
      image.Rgb.assign(data.begin(), data.end());
    }
    images.push_back(std::move(image));
  }
  return images;
}

std::string InfoDictionary(const fs::path& pdf) {
  const std::string file = ReadFileBytes(pdf);
  std::smatch match;
  // The last "trailer" keyword is used. A file without one, such as one whose cross-reference is
  // only a stream, yields an empty string, as does a trailer with no /Info reference.
  const std::size_t trailer = file.rfind("trailer");
  if (trailer == std::string::npos) {
    return {};
  }
  const std::string tail = file.substr(trailer);
  if (!std::regex_search(tail, match, std::regex(R"(/Info\s+(\d+)\s+\d+\s+R)"))) {
    return {};
  }
  const std::map<int, std::string> objects = Objects(file);
  const auto info = objects.find(std::stoi(match[1].str()));
  return info == objects.end() ? std::string() : info->second;
}

}  // namespace tarnwell::testsupport
