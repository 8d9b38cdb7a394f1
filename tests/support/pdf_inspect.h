// Reading back the PDF files the engine writes, for tests.
//
// These helpers understand exactly the layout TPdfDocument writes (objects opened by
// "n 0 obj\n" at the start of a line, streams with a direct "/Length"); they are not
// a general PDF parser. Failures throw std::runtime_error with a clear text, so a
// test fails rather than reads garbage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell::test_support {

// The whole file as bytes.
std::string ReadFileBytes(const std::string& path);

// Offset of the line "<number> 0 obj" in `pdf`, or std::string::npos.
std::size_t ObjectOffset(std::string_view pdf, int number);
// Object `number` from its "n 0 obj\n" line through its "endobj\n".
std::string ObjectText(std::string_view pdf, int number);
// The value between "obj\n" and "\nstream\n" (the stream dictionary) or, for other
// objects, between "obj\n" and "\nendobj".
std::string ObjectValue(std::string_view pdf, int number);
// The data of stream object `number` as stored (Length bytes after "stream\n").
std::string RawStreamData(std::string_view pdf, int number);
// The same, inflated when its dictionary names /FlateDecode.
std::string StreamData(std::string_view pdf, int number);
// zlib-inflates `data` (with zlib header); throws on corrupt input.
std::string Inflate(std::string_view data);

// True when `program` is found on PATH.
bool ToolAvailable(const std::string& program);
// Runs `command` through the shell; returns its exit status (-1 when it could not
// run). Output goes to `output` when given.
int RunCommand(const std::string& command, std::string* output = nullptr);

// A page rendered by poppler's pdftoppm at 72 dpi as 8-bit RGB.
struct RgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // Width * Height * 3, rows from the top
};
// Renders page `page` (from 1) of `pdfPath` with poppler's pdftoppm at 72 * `scale`
// dpi (PPM output). Poppler smooths images drawn at less than four times their size
// (bilinear even at 1:1), so exact pixels need `scale` 4: each image pixel then
// becomes a `scale` x `scale` block of its exact colour.
RgbImage RenderPage(const std::string& pdfPath, int page, const std::string& workDir, int scale = 1);
// Renders page `page` with MuPDF's `mutool draw` at 72 dpi, which shows images
// drawn at 1:1 with their exact pixels.
RgbImage RenderPageMupdf(const std::string& pdfPath, int page, const std::string& workDir);
// Parses a binary PPM (P6, maxval 255).
RgbImage ParsePpm(std::string_view bytes);

}  // namespace tarnwell::test_support
