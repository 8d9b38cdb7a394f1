#include "pdf_probe.h"

#include <algorithm>
#include <cctype>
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

namespace {

// The colours of an indexed colour space written as [/Indexed /DeviceRGB hival
// <RRGGBB ...>]: hival + 1 of them. Throws for any other form.
std::vector<std::uint8_t> IndexedColors(const std::string& dictionary, int number) {
  static const std::regex kIndexed(R"(/ColorSpace\s*\[\s*/Indexed\s*/DeviceRGB\s+(\d+)\s*<([0-9A-Fa-f\s]*)>\s*\])");
  std::smatch match;
  if (!std::regex_search(dictionary, match, kIndexed)) {
    throw std::runtime_error("image object " + std::to_string(number) + " is neither DeviceRGB nor Indexed");
  }
  std::string hex = match[2].str();
  hex.erase(std::remove_if(hex.begin(), hex.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
            hex.end());
  const std::size_t count = std::stoul(match[1].str()) + 1;
  if (hex.size() != count * 6) {
    throw std::runtime_error("image object " + std::to_string(number) + ": the colour table's size is not hival + 1");
  }
  std::vector<std::uint8_t> colors;
  for (std::size_t i = 0; i < hex.size(); i += 2) colors.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return colors;
}

}  // namespace

std::vector<RgbImage> ImageObjects(const fs::path& pdf) {
  const std::string file = ReadFileBytes(pdf.string());
  std::vector<int> numbers = ObjectNumbers(file);
  std::sort(numbers.begin(), numbers.end());
  static const std::regex kImage(R"(/Subtype\s*/Image\b)");
  static const std::regex kMask(R"(/ImageMask\s*true\b)");
  static const std::regex kRgb(R"(/ColorSpace\s*/DeviceRGB\b)");
  std::vector<RgbImage> images;
  for (const int number : numbers) {
    const std::string dictionary = ObjectValue(file, number);
    if (!std::regex_search(dictionary, kImage) || std::regex_search(dictionary, kMask)) {
      continue;
    }
    const bool rgb = std::regex_search(dictionary, kRgb);
    const long long bits = NumberAfter(dictionary, "/BitsPerComponent");
    if (rgb ? bits != 8 : bits != 1 && bits != 2 && bits != 4 && bits != 8) {
      throw std::runtime_error("image object " + std::to_string(number) + " has " + std::to_string(bits) +
                               " bits a component");
    }
    const std::vector<std::uint8_t> colors = rgb ? std::vector<std::uint8_t>() : IndexedColors(dictionary, number);
    RgbImage image;
    image.Width = static_cast<int>(NumberAfter(dictionary, "/Width"));
    image.Height = static_cast<int>(NumberAfter(dictionary, "/Height"));
    // StreamData inflates what /FlateDecode names and throws for corrupt or
    // truncated data and for a /Length that does not end at "endstream".
    const std::string data = StreamData(file, number);
    const std::size_t width = static_cast<std::size_t>(std::max(image.Width, 0));
    const std::size_t rowBytes = rgb ? width * 3 : (width * static_cast<std::size_t>(bits) + 7) / 8;
    if (image.Width < 0 || image.Height < 0 || data.size() != rowBytes * static_cast<std::size_t>(image.Height)) {
      throw std::runtime_error("image object " + std::to_string(number) + " does not hold " +
                               (rgb ? "Width * Height * 3 bytes" : "Height rows of Width indices"));
    }
    if (rgb) {
      image.Pixels.assign(data.begin(), data.end());
    }
    for (std::size_t y = 0; !rgb && y < static_cast<std::size_t>(image.Height); ++y) {
      for (std::size_t x = 0; x < width; ++x) {
        const std::size_t bit = x * static_cast<std::size_t>(bits);
        const unsigned byte = static_cast<unsigned char>(data[y * rowBytes + bit / 8]);
        const std::size_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        if (index * 3 >= colors.size()) {
          throw std::runtime_error("image object " + std::to_string(number) + ": index past the colour table");
        }
        image.Pixels.insert(image.Pixels.end(), colors.begin() + static_cast<std::ptrdiff_t>(index * 3),
                            colors.begin() + static_cast<std::ptrdiff_t>(index * 3 + 3));
      }
    }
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
