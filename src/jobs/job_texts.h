// The texts and numbers the two jobs show: progress percentages, file size texts,
// the fixed document texts and the status and error messages.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace tarnwell::jobs {

// "Writing PDF document...": the status text while the document is saved.
inline constexpr const char* kWritingStatusText = "Writing PDF document...";
// The message of a save that failed (lines broken with CR LF).
inline constexpr const char* kSaveErrorText =
    "Error on PDF file creation!\r\n\r\nProbably this document is opened\r\nin the default PDF reader...";
// The first line of kSaveErrorText, for one-line outputs such as a terminal.
inline constexpr const char* kSaveErrorHeadline = "Error on PDF file creation!";
// The warning when a folder or a drop yields no GIF file.
inline constexpr const char* kNoGifFoundText = "Could not found any GIF images!";
// The reason given for a failed save when no frame became a page.
inline constexpr const char* kNoPageConvertedText = "no page was converted";
// The reason given when the frames chosen select no frame of any input (nothing is
// written then).
inline constexpr const char* kNothingSelectedText = "the frames chosen select no frame of any input";

// The sentence shown when frame `frameNumber` (counting from 1) of the file at `path`
// could not become a page, for the exception `error` that stopped it. The image
// source's own errors are such sentences already and stay as they are; running out
// of memory gives "Not enough memory for frame 3 of PATH"; any other error gives
// "Cannot convert frame 3 of PATH" with its own text after it in brackets
// ("(DrawXObject: unknown VoxImg9)").
std::string FrameErrorText(const std::exception_ptr& error, int frameNumber,
                           const std::string& path);

// `done` / `total` * 100 in floating point, rounded to the nearest integer with ties
// to the even one (1 of 3 -> 33, 2 of 3 -> 67, 1 of 8 -> 12). A total of 0 or less
// gives 0.
int PercentOf(int done, int total);

// A file size as the image list shows it: below 1024 the byte count alone; below
// 1048576 the count in KiB rounded to the nearest integer (ties to even) and " KB";
// above that the count in MiB and " MB". 500 -> "500", 1536 -> "2 KB",
// 1572864 -> "2 MB". The size is 64-bit so files beyond 2 GiB read correctly.
std::string FileSizeText(std::int64_t bytes);

// The maker's web address: "http://" and the build's maker host. Every address the
// program builds from the maker's host starts from this.
std::string MakerWebAddress();

// The Producer entry of every document: "Velmora PDF Engine - " and MakerWebAddress().
std::string ProducerText();

// The Creator entry of every document: the product name, "Tarnwell".
std::string CreatorText();

}  // namespace tarnwell::jobs
