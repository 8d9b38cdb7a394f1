/*
 * Locates objects in PDF bytes by text markers instead of parsing. ObjectOffset finds an object's
 * header line, and Locate finds the start of its value and of its stream keyword. RawStreamData
 * takes the data length from /Length and checks that it ends at endstream. ObjectText uses that
 * length to jump over binary data, and ObjectNumbers walks the file line by line, using ObjectText
 * to skip each object whole. StreamData inflates through zlib when the dictionary names
 * /FlateDecode.
 */
#include "pdf_inspect.h"

#include <zlib.h>

#include <array>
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
  // A stream keyword found after this object's endobj belongs to a later object.
  if (stream > end) stream = std::string_view::npos;
}

}  // namespace

std::vector<int> ObjectNumbers(std::string_view pdf) {
  std::vector<int> numbers;
  std::size_t line = 0;
  while (line < pdf.size()) {
    std::size_t digits = line;
    while (digits < pdf.size() && pdf[digits] >= '0' && pdf[digits] <= '9') ++digits;
    if (digits > line && pdf.substr(digits, 7) == " 0 obj\n") {
      const int number = std::stoi(std::string(pdf.substr(line, digits - line)));
      // ObjectOffset returns the first header for this number, so any other offset means an
      // earlier definition.
      if (ObjectOffset(pdf, number) != line) {
        throw std::runtime_error("object " + std::to_string(number) + " is defined twice");
      }
      numbers.push_back(number);
      line += ObjectText(pdf, number).size();  // past its stream data, which may hold any bytes
      continue;
    }
    const std::size_t end = pdf.find('\n', line);
    if (end == std::string_view::npos) break;
    line = end + 1;
  }
  return numbers;
}

std::string ObjectText(std::string_view pdf, int number) {
  std::size_t value = 0, stream = 0;
  Locate(pdf, number, value, stream);
  const std::size_t start = ObjectOffset(pdf, number);
  // Skips the 8 bytes of "\nstream\n", the data and the 18-byte tail: a stream at 100 with 50
  // bytes of data ends at 176.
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
  // stoul reads the digits after "/Length " and stops at the first other character.
  const std::size_t length = std::stoul(dictionary.substr(length_at + 8));
  const std::size_t data = stream + 8;
  // The size check comes first so that substr never starts past the end.
  if (data + length > pdf.size() || pdf.substr(data + length, 10) != "\nendstream") {
    throw std::runtime_error("stream " + std::to_string(number) + ": /Length does not end at endstream");
  }
  return std::string(pdf.substr(data, length));
}

std::string StreamData(std::string_view pdf, int number) {
  const std::string raw = RawStreamData(pdf, number);
  // /FlateDecode anywhere in the dictionary is enough to inflate.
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
    // Output is collected in 64 KiB chunks until zlib reports the stream's end; input bytes after
    // that end are ignored.
    out.append(chunk.data(), chunk.size() - z.avail_out);
    // All input used, output space left and no stream end mean the data stopped early.
    if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
      inflateEnd(&z);
      throw std::runtime_error("truncated deflate data");
    }
  }
  inflateEnd(&z);
  return out;
}

}  // namespace tarnwell::test_support
