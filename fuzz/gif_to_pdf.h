// One input of the fuzz target: bytes taken as a GIF file and turned into a PDF
// in memory the way the converter does it, then the written bytes checked.
//
// The same function serves the libFuzzer target (gif_to_pdf_fuzzer.cpp) and the
// replay runner that feeds it the kept corpus in every test run (replay_main.cpp),
// so a fixture that once crashed replays through exactly the code that crashed.
//
// The steps are those of a conversion: the bytes become a file (an anonymous
// in-memory file, opened by its /proc path like any other), TMultiFrameImage opens
// it as the conversion job does (a damaged GIF with the frames that lie whole
// before the damage, every index as its data holds it), every frame is locked and
// made into a page of its own size showing it (AddPage, SetPageWidth,
// SetPageHeight, ImageForBitmap of a frame bitmap, or ImageForRows of the frame
// read row by row, by turns; DrawXObject). A GIF's frames are also drawn on its animation
// canvas, each picture of it a page of the screen's size with its mask, indexed
// where it can be (both output choices). A document with pages is written with
// WriteToStream to a THeapMemoryStream, its layout checked (see pdf_layout.h), and
// read back with pdf::TPdfFileReader: every page's content read as operations and
// its images decoded to their last row, as the check after writing reads them.
//
// What one input may cost is capped so a fuzzer is not held up by huge but valid
// frames or by many of them: at most kFrameBudget frames are decoded, frames are
// converted until kPixelBudget pixels are used (a canvas page costs its screen's),
// and a frame that would pass that budget is skipped before its pixels are decoded
// (for GIF content, from the size its descriptor declares). Frames and screens
// declaring more than pdf::TBitmap::kMaxPixels are never skipped: refusing them
// cheaply is the image source's own duty, and a failure of it must show. A screen
// of width or height 0 (its size then taken from a frame) is not drawn on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tarnwell::imaging {
class TImageLibrary;
}

namespace tarnwell::fuzz {

// Pixels one input may turn into pages (1 MiB of pixels, 4 MiB as a bitmap).
inline constexpr std::uint64_t kPixelBudget = std::uint64_t{1} << 20;
// Frames one input may have decoded. FreeImage clears a 4 MiB LZW table for every
// GIF frame it decodes, which under AddressSanitizer (fresh pages each time) costs
// tens of milliseconds a frame, however small the frame.
inline constexpr int kFrameBudget = 16;

struct TConversionCounts {
  int Frames = 0;         // what FrameCount() reported
  int Pages = 0;          // pages made
  int FailedFrames = 0;   // frames refused with EImageError (undecodable, too large)
  int SkippedFrames = 0;  // frames left out to stay within kFrameBudget and kPixelBudget
  int IncompleteFrames = 0;  // pages made of frames whose data ends early
  std::string Damage;        // what TMultiFrameImage::DamageText() said
  std::size_t PdfBytes = 0;  // size of the written file; 0 when nothing was written
  std::string FirstFailure;  // the message of the first refused frame
};

// Converts `input` as described above. A frame the image source refuses with its
// own error (imaging::EImageError) is counted and passed over, as the converter
// passes it over. Anything else is a fault of the program and ends the process
// with abort() after a line on stderr: an exception of any other kind, or a written
// file whose layout is broken. That is how a fuzzer recognises a finding, and why
// the replay runner needs no assertions of its own.
TConversionCounts ConvertGifBytes(const imaging::TImageLibrary& library, std::span<const std::uint8_t> input);

}  // namespace tarnwell::fuzz
