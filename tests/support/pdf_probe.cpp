/*
 * Reads a written PDF back in two ways: by running the outside readers (qpdf, poppler's pdfinfo
 * and pdftoppm, MuPDF, and python3 over qpdf's JSON) and parsing what they print, and by scanning
 * the file's own bytes with the object helpers of pdf_inspect.h. ImageObjects walks the objects in
 * number order and keeps the image XObjects that are not stencil masks. It checks each one's bits,
 * size and colour table and turns it into RGB samples, using IndexedColors and LiteralString to
 * read an indexed colour table. The exported functions hold no state between calls, and the
 * renderers write into a scratch folder that is removed when the function returns.
 */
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
  // The key is pasted into the pattern as it stands, so it must hold no regex metacharacters. \d+
  // takes only digits, so a found value is never negative and -1 means only "absent"; for example,
  // "/Width 2 /Height 1" with "/Width" gives 2.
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
  // Clean needs all three: exit 0, nothing on stderr (so a warning counts against the file), and
  // the all-clear sentence on stdout; the report keeps both streams, stdout first.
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
    // Width and height are the far corner less the near one: "0 0 612 792" gives 612 x 792, and
    // "10 20 110 220" gives 100 x 200.
    sizes.push_back({std::stod((*it)[3].str()) - x0, std::stod((*it)[4].str()) - y0});
  }
  return sizes;
}

std::string PdfInfoEntry(const fs::path& pdf, const std::string& key) {
  const TProcessResult result = RunProcess({"pdfinfo", pdf.string()});
  std::istringstream lines(result.Out);
  std::string line;
  while (std::getline(lines, line)) {
    // The key must start the line and be followed straight by ':', so "Page" does not match
    // "Pages:". The spaces after the colon are skipped, so "Producer:   x" gives "x", and a key
    // with no value gives "".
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
        // Page pixel (x, y) takes the large render's pixel at (4x + 2, 4y + 2), inside its 4 x 4
        // block and away from the block's edges; for example, (1, 0) reads (6, 2). The integer
        // division above drops a last partial block.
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
  // The scratch folder goes when this returns, after every PPM has been read into memory.
  return RenderAllPagesMupdf(pdf.string(), scratch.Path().string());
}

namespace {

// The bytes of the literal string that starts at `text[at]` ("("), with its escapes
// undone (\n \r \t \b \f, \ddd in octal, a backslash before any other byte
// standing for that byte, a backslash before a line end joining lines) and its
// balanced parentheses kept; `end` receives the offset after its ")". Throws when
// the string does not end.
std::string LiteralString(const std::string& text, std::size_t at, std::size_t& end) {
  std::string bytes;
  int depth = 0;
  // Depth counts the unescaped '(' bytes still open, so a ')' ends the string only when it
  // balances the opening one; nested parentheses are kept as bytes.
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ')' && depth == 0) {
      end = i + 1;
      return bytes;
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c != '\\') {
      bytes += c;
      continue;
    }
    // A backslash as the last byte leaves the loop, so the string throws as unended.
    if (++i == text.size()) break;
    const char escaped = text[i];
    // Up to three octal digits make one byte, keeping its low 8 bits, and i ends on the last digit
    // because the loop's ++i moves past it; for example, "\0137" gives byte 11 and then '7'.
    if (escaped >= '0' && escaped <= '7') {
      int value = 0;
      std::size_t digits = 0;
      for (; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++digits, ++i) {
        value = value * 8 + (text[i] - '0');
      }
      --i;
      bytes += static_cast<char>(value);
      continue;
    }
    switch (escaped) {
      case 'n': bytes += '\n'; break;
      case 'r': bytes += '\r'; break;
      case 't': bytes += '\t'; break;
      case 'b': bytes += '\b'; break;
      case 'f': bytes += '\f'; break;
      // A backslash before \r, \r\n or \n adds nothing, which joins the lines.
      case '\r':
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        break;
      case '\n': break;
      default: bytes += escaped;
    }
  }
  throw std::runtime_error("a literal string does not end");
}

// The colours of an indexed colour space written as [/Indexed /DeviceRGB hival
// <RRGGBB ...>] or [/Indexed /DeviceRGB hival (bytes)]: hival + 1 of them. Throws
// for any other form.
std::vector<std::uint8_t> IndexedColors(const std::string& dictionary, int number) {
  static const std::regex kIndexed(R"(/ColorSpace\s*\[\s*/Indexed\s*/DeviceRGB\s+(\d+)\s*([<(]))");
  std::smatch match;
  if (!std::regex_search(dictionary, match, kIndexed)) {
    throw std::runtime_error("image object " + std::to_string(number) + " is neither DeviceRGB nor Indexed");
  }
  // hival + 1 colours of three bytes each are wanted, so hival 2 asks for exactly 9 bytes: eight
  // escapes plus a space pass, and the same eight without the space are refused.
  const std::size_t count = std::stoul(match[1].str()) + 1;
  const std::size_t tableAt = static_cast<std::size_t>(match.position(2));
  std::vector<std::uint8_t> colors;
  std::size_t end = 0;
  if (match[2].str() == "(") {
    const std::string bytes = LiteralString(dictionary, tableAt, end);
    colors.assign(bytes.begin(), bytes.end());
  } else {
    // The hexadecimal table runs to the first '>'. Blanks inside it are dropped and each pair of
    // digits makes one byte, so "<0A0B0C 141516 1E1F20 >" gives 9 bytes; a lone last digit is not
    // read.
    end = dictionary.find('>', tableAt);
    if (end == std::string::npos) throw std::runtime_error("image object " + std::to_string(number) + ": no '>'");
    std::string hex = dictionary.substr(tableAt + 1, end - tableAt - 1);
    ++end;
    hex.erase(std::remove_if(hex.begin(), hex.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
              hex.end());
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
      colors.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
  }
  static const std::regex kClose(R"(^\s*\])");
  // Only blanks may stand between the table and the closing ']'.
  if (!std::regex_search(dictionary.substr(end), kClose)) {
    throw std::runtime_error("image object " + std::to_string(number) + ": the colour space does not end");
  }
  if (colors.size() != count * 3) {
    throw std::runtime_error("image object " + std::to_string(number) + ": the colour table's size is not hival + 1");
  }
  return colors;
}

}  // namespace

std::vector<RgbImage> ImageObjects(const fs::path& pdf) {
  const std::string file = ReadFileBytes(pdf.string());
  // ObjectNumbers skips object headers inside stream data and throws for a number used twice.
  // Sorting gives the object-number order that the results are returned in.
  std::vector<int> numbers = ObjectNumbers(file);
  std::sort(numbers.begin(), numbers.end());
  static const std::regex kImage(R"(/Subtype\s*/Image\b)");
  static const std::regex kMask(R"(/ImageMask\s*true\b)");
  static const std::regex kRgb(R"(/ColorSpace\s*/DeviceRGB\b)");
  std::vector<RgbImage> images;
  for (const int number : numbers) {
    const std::string dictionary = ObjectValue(file, number);
    // Objects that are not images, and stencil masks, are skipped without any check.
    if (!std::regex_search(dictionary, kImage) || std::regex_search(dictionary, kMask)) {
      continue;
    }
    // Anything whose /ColorSpace is not /DeviceRGB is treated as indexed, and IndexedColors throws
    // when it is not [/Indexed /DeviceRGB ...].
    const bool rgb = std::regex_search(dictionary, kRgb);
    const long long bits = NumberAfter(dictionary, "/BitsPerComponent");
    // A missing /BitsPerComponent reads as -1 and is refused here. RGB needs 8 and indexed needs
    // 1, 2, 4 or 8, so every index lies whole within one byte.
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
    // Width is clamped at 0 before the size sum so that a missing /Width (-1) does not become a
    // huge size_t; the check below refuses it.
    const std::size_t width = static_cast<std::size_t>(std::max(image.Width, 0));
    // An indexed row is Width * bits rounded up to whole bytes: 3 pixels of 2 bits make 6 bits,
    // which is one byte, so a 3 x 2 image needs exactly 2 bytes.
    const std::size_t rowBytes = rgb ? width * 3 : (width * static_cast<std::size_t>(bits) + 7) / 8;
    // The data must be exactly Height rows, neither short nor long: a 2 x 1 RGB image is read with
    // 6 bytes and refused with 5 or 7.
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
        // Indices are packed high bits first: pixel x starts at bit x * bits, and the shift by 8 -
        // bits - bit % 8 brings it to the low end. For example, row byte 0x18 at 2 bits gives 0, 1
        // and 2 for x = 0, 1 and 2, and its last two bits are padding.
        const std::size_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // A table with fewer than 2^bits colours can be indexed past its end, so each index is
        // checked before it is copied.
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

std::vector<std::string> QpdfPresentation(const fs::path& pdf) {
  static const char* const kScript = R"(
import json, subprocess, sys
done = subprocess.run(["qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", sys.argv[1]],
                      capture_output=True, check=True)
document = json.loads(done.stdout)
objects = document["qpdf"][1]
catalog = objects["obj:" + objects["trailer"]["value"]["/Root"]]["value"]
print("PageMode", catalog.get("/PageMode", "-"))
for page in document["pages"]:
    value = objects["obj:" + page["object"]]["value"]
    duration = value.get("/Dur")
    transition = value.get("/Trans")
    trans = " ".join(key + " " + str(transition[key]) for key in ("/Type", "/S") if key in transition) \
        if transition is not None else "-"
    print("Dur", "-" if duration is None else json.dumps(duration), "Trans", trans)
)";
  std::string output;
  // The script exits non-zero when qpdf fails (check=True), and the message then carries
  // everything both processes printed.
  if (RunProgram({"python3", "-c", kScript, pdf.string()}, &output) != 0) {
    throw std::runtime_error("qpdf --json of " + pdf.string() + " failed: " + output);
  }
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string InfoDictionary(const fs::path& pdf) {
  const std::string file = ReadFileBytes(pdf.string());
  // rfind takes the last "trailer" in the file, and the /Info search runs from there to the end.
  const std::size_t trailer = file.rfind("trailer");
  if (trailer == std::string::npos) {
    return {};
  }
  const std::string tail = file.substr(trailer);
  std::smatch match;
  // Only a reference with generation 0 matches.
  if (!std::regex_search(tail, match, std::regex(R"(/Info\s+(\d+)\s+0\s+R)"))) {
    return {};
  }
  const int number = std::stoi(match[1].str());
  // ObjectOffset is asked first, so an /Info naming an object that cannot be found gives empty.
  return ObjectOffset(file, number) == std::string::npos ? std::string() : ObjectValue(file, number);
}

}  // namespace tarnwell::test_support
