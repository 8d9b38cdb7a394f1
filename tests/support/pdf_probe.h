// Whole-file checks on a written PDF, for the job and converter tests: what the
// real readers (qpdf, poppler, MuPDF) make of it, and the image objects read back
// with the reading helpers of pdf_inspect.h.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "pdf_inspect.h"

namespace tarnwell::test_support {

// `qpdf --check`: true when qpdf exits 0 and reports no errors or warnings; the
// report is stored in `report` when given.
bool QpdfCheckClean(const std::filesystem::path& pdf, std::string* report = nullptr);

// Each page's media box width and height, from poppler's pdfinfo, in page order.
struct TPageSize {
  double Width = 0;
  double Height = 0;
};
std::vector<TPageSize> PageSizes(const std::filesystem::path& pdf);

// The value pdfinfo prints for an entry such as "Producer" ("" when absent).
std::string PdfInfoEntry(const std::filesystem::path& pdf, const std::string& key);

// Every page as poppler's pdftoppm renders it, one pixel per PDF unit. Poppler
// smooths images drawn at their own size, so the pages are rendered at four times
// the size (where it draws each sample as a plain 4 x 4 block) and the centre of
// each block is taken.
std::vector<RgbImage> RenderPages(const std::filesystem::path& pdf);

// Every page as MuPDF's mutool draw renders it at 72 dpi (one PDF unit, one pixel).
std::vector<RgbImage> RenderPagesMuPdf(const std::filesystem::path& pdf);

// The image XObjects of the file in object-number order (stencil masks left out),
// their samples inflated with zlib and, for indexed images, looked up in their
// colour table (a hexadecimal or a literal string). Throws std::runtime_error for an
// image the probe cannot read (not 8-bit DeviceRGB or [/Indexed /DeviceRGB ...] of
// 1, 2, 4 or 8 bits, a colour table not of hival + 1 colours, a stream that
// does not inflate to Height whole rows, an index past the table).
std::vector<RgbImage> ImageObjects(const std::filesystem::path& pdf);

// What qpdf's JSON (qpdf --json=2, read by python3) says of the file's
// presentation: first "PageMode X" (the catalog's /PageMode, "-" for none), then
// one line a page, in page order, "Dur X Trans Y" (the page's /Dur as JSON gives
// the number, its /Trans dictionary as "/Type /Trans /S /R", "-" for none).
// Throws std::runtime_error when qpdf or python3 fails.
std::vector<std::string> QpdfPresentation(const std::filesystem::path& pdf);

// The value of the document information object that the trailer's /Info names
// ("<< ... >>"); empty when there is none.
std::string InfoDictionary(const std::filesystem::path& pdf);

}  // namespace tarnwell::test_support
