#include "pdf_inspect.h"

#include <sys/wait.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarnwell::test_support {

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::size_t ObjectOffset(std::string_view pdf, int number) {
  const std::string opener = std::to_string(number) + " 0 obj\n";
  std::size_t at = pdf.find(opener);
  while (at != std::string_view::npos && at != 0 && pdf[at - 1] != '\n') at = pdf.find(opener, at + 1);
  return at;
}

namespace {

// Start of the value and of the stream keyword (npos for non-streams).
void Locate(std::string_view pdf, int number, std::size_t& value, std::size_t& stream) {
  const std::size_t start = ObjectOffset(pdf, number);
  if (start == std::string_view::npos) throw std::runtime_error("object " + std::to_string(number) + " not found");
  value = pdf.find("obj\n", start) + 4;
  const std::size_t end = pdf.find("\nendobj\n", value);
  stream = pdf.find("\nstream\n", value);
  if (stream > end) stream = std::string_view::npos;
}

}  // namespace

std::string ObjectText(std::string_view pdf, int number) {
  std::size_t value = 0, stream = 0;
  Locate(pdf, number, value, stream);
  const std::size_t start = ObjectOffset(pdf, number);
  const std::size_t end = stream != std::string_view::npos
                              ? stream + 8 + RawStreamData(pdf, number).size() + 18  // "\nendstream\nendobj\n"
                              : pdf.find("\nendobj\n", value) + 8;
  return std::string(pdf.substr(start, end - start));
}

std::string ObjectValue(std::string_view pdf, int number) {
  std::size_t value = 0, stream = 0;
  Locate(pdf, number, value, stream);
  const std::size_t end = stream != std::string_view::npos ? stream : pdf.find("\nendobj\n", value);
  return std::string(pdf.substr(value, end - value));
}

std::string RawStreamData(std::string_view pdf, int number) {
  std::size_t value = 0, stream = 0;
  Locate(pdf, number, value, stream);
  if (stream == std::string_view::npos) throw std::runtime_error("object " + std::to_string(number) + " is no stream");
  const std::string dictionary(pdf.substr(value, stream - value));
  const std::size_t length_at = dictionary.find("/Length ");
  if (length_at == std::string::npos) throw std::runtime_error("stream without /Length");
  const std::size_t length = std::stoul(dictionary.substr(length_at + 8));
  const std::size_t data = stream + 8;
  if (data + length > pdf.size() || pdf.substr(data + length, 10) != "\nendstream") {
    throw std::runtime_error("stream " + std::to_string(number) + ": /Length does not end at endstream");
  }
  return std::string(pdf.substr(data, length));
}

std::string StreamData(std::string_view pdf, int number) {
  const std::string raw = RawStreamData(pdf, number);
  return ObjectValue(pdf, number).find("/FlateDecode") != std::string::npos ? Inflate(raw) : raw;
}

std::string Inflate(std::string_view data) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw std::runtime_error("inflateInit");
  std::string out;
  std::array<char, 65536> chunk{};
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    z.next_out = reinterpret_cast<Bytef*>(chunk.data());
    z.avail_out = static_cast<uInt>(chunk.size());
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) {
      inflateEnd(&z);
      throw std::runtime_error("corrupt deflate data");
    }
    out.append(chunk.data(), chunk.size() - z.avail_out);
    if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
      inflateEnd(&z);
      throw std::runtime_error("truncated deflate data");
    }
  }
  inflateEnd(&z);
  return out;
}

bool ToolAvailable(const std::string& program) {
  return RunCommand("command -v " + program + " >/dev/null 2>&1") == 0;
}

int RunCommand(const std::string& command, std::string* output) {
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    if (output != nullptr) output->append(buffer.data(), n);
  }
  const int status = pclose(pipe);
  return status == -1 ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

RgbImage RenderPage(const std::string& pdfPath, int page, const std::string& workDir, int scale) {
  const std::string prefix = workDir + "/render";
  const std::string number = std::to_string(page);
  std::string output;
  const int status = RunCommand("pdftoppm -r " + std::to_string(72 * scale) + " -singlefile -f " + number +
                                    " -l " + number + " '" + pdfPath + "' '" + prefix + "'",
                                &output);
  if (status != 0) throw std::runtime_error("pdftoppm failed: " + output);
  return ParsePpm(ReadFileBytes(prefix + ".ppm"));
}

RgbImage RenderPageMupdf(const std::string& pdfPath, int page, const std::string& workDir) {
  const std::string target = workDir + "/render-mupdf.ppm";
  std::string output;
  const int status = RunCommand("mutool draw -q -r 72 -o '" + target + "' '" + pdfPath + "' " + std::to_string(page),
                                &output);
  if (status != 0) throw std::runtime_error("mutool draw failed: " + output);
  return ParsePpm(ReadFileBytes(target));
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
