#include "pdf_probe.h"

#include <algorithm>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "child_process.h"
#include "temp_folder.h"

namespace tarnwell::test_support {

namespace fs = std::filesystem;

namespace {

// The first number after `key` in `text` (a direct value), or -1.
long long NumberAfter(const std::string& text, const std::string& key) {
  const std::regex pattern(key + R"(\s*(\d+))");
  std::smatch match;
  if (!std::regex_search(text, match, pattern)) {
    return -1;
  }
  return std::stoll(match[1].str());
}

}  // namespace

bool QpdfCheckClean(const fs::path& pdf, std::string* report) {
  const TProcessResult result = RunProcess({"qpdf", "--check", pdf.string()});
  if (report != nullptr) {
    *report = result.Out + result.Err;
  }
  return result.ExitCode == 0 && result.Err.empty() &&
         result.Out.find("No syntax or stream encoding errors found") != std::string::npos;
}

std::vector<TPageSize> PageSizes(const fs::path& pdf) {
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
    if (line.rfind(key + ":", 0) == 0) {
      const std::size_t value = line.find_first_not_of(' ', key.size() + 1);
      return value == std::string::npos ? std::string() : line.substr(value);
    }
  }
  return {};
}

std::vector<RgbImage> RenderPages(const fs::path& pdf) {
  constexpr int kScale = 4;
  const TTempFolder scratch;
  const std::vector<RgbImage> large = RenderAllPages(pdf.string(), scratch.Path().string(), kScale);
  std::vector<RgbImage> pages;
  for (const RgbImage& big : large) {
    RgbImage page;
    page.Width = big.Width / kScale;
    page.Height = big.Height / kScale;
    for (int y = 0; y < page.Height; ++y) {
      for (int x = 0; x < page.Width; ++x) {
        const std::size_t at =
            (static_cast<std::size_t>(y * kScale + kScale / 2) * big.Width + x * kScale +
             kScale / 2) * 3;
        page.Pixels.insert(page.Pixels.end(), big.Pixels.begin() + static_cast<std::ptrdiff_t>(at),
                           big.Pixels.begin() + static_cast<std::ptrdiff_t>(at + 3));
      }
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

std::vector<RgbImage> RenderPagesMuPdf(const fs::path& pdf) {
  const TTempFolder scratch;
  return RenderAllPagesMupdf(pdf.string(), scratch.Path().string());
}

std::vector<RgbImage> ImageObjects(const fs::path& pdf) {
  const std::string file = ReadFileBytes(pdf.string());
  std::vector<int> numbers = ObjectNumbers(file);
  std::sort(numbers.begin(), numbers.end());
  static const std::regex kImage(R"(/Subtype\s*/Image\b)");
  static const std::regex kRgb(R"(/ColorSpace\s*/DeviceRGB\b)");
  std::vector<RgbImage> images;
  for (const int number : numbers) {
    const std::string dictionary = ObjectValue(file, number);
    if (!std::regex_search(dictionary, kImage)) {
      continue;
    }
    if (!std::regex_search(dictionary, kRgb) || NumberAfter(dictionary, "/BitsPerComponent") != 8) {
      throw std::runtime_error("image object " + std::to_string(number) + " is not 8-bit RGB");
    }
    RgbImage image;
    image.Width = static_cast<int>(NumberAfter(dictionary, "/Width"));
    image.Height = static_cast<int>(NumberAfter(dictionary, "/Height"));
    // StreamData inflates what /FlateDecode names and throws for corrupt or
    // truncated data and for a /Length that does not end at "endstream".
    const std::string data = StreamData(file, number);
    const std::size_t expected = static_cast<std::size_t>(image.Width) * image.Height * 3;
    if (image.Width < 0 || image.Height < 0 || data.size() != expected) {
      throw std::runtime_error("image object " + std::to_string(number) +
                               " does not hold Width * Height * 3 bytes");
    }
    image.Pixels.assign(data.begin(), data.end());
    images.push_back(std::move(image));
  }
  return images;
}

std::string InfoDictionary(const fs::path& pdf) {
  const std::string file = ReadFileBytes(pdf.string());
  const std::size_t trailer = file.rfind("trailer");
  if (trailer == std::string::npos) {
    return {};
  }
  const std::string tail = file.substr(trailer);
  std::smatch match;
  if (!std::regex_search(tail, match, std::regex(R"(/Info\s+(\d+)\s+0\s+R)"))) {
    return {};
  }
  const int number = std::stoi(match[1].str());
  return ObjectOffset(file, number) == std::string::npos ? std::string() : ObjectValue(file, number);
}

}  // namespace tarnwell::test_support
