// Documents and bitmaps the engine's tests share.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/document.h"

namespace tarnwell::pdf::test {

// The fixed dates the tests write, so that files are byte-for-byte predictable.
inline constexpr TDateTime kCreated{2011, 3, 14, 9, 5, 7};
inline constexpr TDateTime kModified{2011, 3, 14, 9, 6, 0};

// A bitmap of noisy colours (a fixed sequence per seed). Palette formats get
// pseudo-random indices.
TBitmap NoisyBitmap(int width, int height, TPixelFormat format, unsigned seed = 1);

// A document filled as the converter fills it: page mode UseThumbs when `thumbs`,
// the six information texts, then one page per bitmap, sized to it, with its image
// drawn over the whole page.
std::unique_ptr<TPdfDocument> ConverterDocument(const std::vector<const TBitmap*>& frames, bool thumbs = false,
                                                std::int32_t codePage = 1252);

// The whole file WriteToStream gives, with kModified as the modification date.
std::string SaveToString(TPdfDocument& document);

void WriteFile(const std::string& path, const std::string& bytes);

// `data` deflated as the engine's files have always held it: one zlib call over all
// of it (compress2: level 7, 15-bit window with header, memory level 8, default
// strategy, Z_FINISH at once).
std::string OneCallDeflate(std::string_view data);

// The samples an image of `bitmap` must hold, made from its pixels one by one:
// palette indices for palette formats, else red, green, blue.
std::string ExpectedSamples(const TBitmap& bitmap);

}  // namespace tarnwell::pdf::test

namespace tarnwell::pdf::test {

// Checks with the real readers that page `page` of the file shows exactly the
// bitmap's pixels: poppler's pdftoppm (at four times 72 dpi, see RenderPage) and,
// when installed, MuPDF at 72 dpi. Fails the current test on the first mismatch.
void ExpectPageShowsBitmap(const std::string& pdfPath, int page, const TBitmap& bitmap, const std::string& workDir);

}  // namespace tarnwell::pdf::test
