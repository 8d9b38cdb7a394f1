// Reading back the PDF files the engine writes, for tests.
//
// These helpers understand exactly the layout TPdfDocument writes (objects opened by
// "n 0 obj\n" at the start of a line, streams with a direct "/Length"); they are not
// a general PDF parser. Failures throw std::runtime_error with a clear text, so a
// test fails rather than reads garbage.
//
// Programs (the PDF readers) are started with an argument vector, never through a
// shell, so nothing in a file name is expanded or split.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell::test_support {

// The whole file as bytes. Throws when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// Offset of the line "<number> 0 obj" in `pdf`, or std::string::npos.
std::size_t ObjectOffset(std::string_view pdf, int number);
// The numbers of the objects in `pdf`, in file order, skipping over stream data.
// Throws when a number is defined twice.
std::vector<int> ObjectNumbers(std::string_view pdf);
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

// True when `program` is an executable file in one of PATH's folders.
bool ToolAvailable(const std::string& program);
// Runs argv[0] (looked up in PATH) with the arguments `argv`; returns its exit
// status (-1 when a signal ended it). Its stdout and stderr, in that order, go to
// `output` when given. Throws when it cannot be started or runs over two minutes.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);
// The same for a command line: `command` is split into words as a shell would split
// it for quoting only ('...', "..." and backslash escapes; no expansion, no
// redirection), and the words are run by RunProgram. No shell is started.
int RunCommand(const std::string& command, std::string* output = nullptr);

// A picture as 8-bit RGB, such as a rendered page.
struct RgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // Width * Height * 3, rows from the top
  bool operator==(const RgbImage&) const = default;
};
// For test failure messages: the size and a digest of the samples.
void PrintTo(const RgbImage& image, std::ostream* out);

// Renders page `page` (from 1) of `pdfPath` with poppler's pdftoppm at 72 * `scale`
// dpi (PPM output). Poppler smooths images drawn at less than four times their size
// (bilinear even at 1:1), so exact pixels need `scale` 4: each image pixel then
// becomes a `scale` x `scale` block of its exact colour.
RgbImage RenderPage(const std::string& pdfPath, int page, const std::string& workDir, int scale = 1);
// Renders page `page` with MuPDF's `mutool draw` at 72 dpi, which shows images
// drawn at 1:1 with their exact pixels.
RgbImage RenderPageMupdf(const std::string& pdfPath, int page, const std::string& workDir);
// Every page, in page order, as RenderPage and RenderPageMupdf render one. The page
// files are written to `workDir`, which must hold no other "page*" files.
std::vector<RgbImage> RenderAllPages(const std::string& pdfPath, const std::string& workDir, int scale = 1);
std::vector<RgbImage> RenderAllPagesMupdf(const std::string& pdfPath, const std::string& workDir);
// Every frame of each of `files`, in order, as ImageMagick shows the animation
// (-coalesce: each frame drawn over what the frames before it left, on the
// animation's screen, which starts transparent as in a browser), flattened on white. Runs ImageMagick 6's own program
// (convert-im6.q16), not whatever "convert" comes first on PATH. The frame files
// are written to `workDir`, which must hold no other "page*" files.
std::vector<RgbImage> CoalescedFramesImageMagick(const std::vector<std::string>& files, const std::string& workDir);
// Parses a binary PPM (P6, maxval 255).
RgbImage ParsePpm(std::string_view bytes);

}  // namespace tarnwell::test_support
