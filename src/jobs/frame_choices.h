// Which frames of each file become pages, and how the pages play: the choices the
// conversion job takes (TConversionInputs::Frames), the rules that turn them into
// the frames of one file, and the texts that say why a choice cannot be used.
//
// Frames are numbered from 1 in lists and messages, as a person counts them; the
// job and the image source count from 0.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell::jobs {

// One item of a frame list: a frame number ("4"), a range ("4-6") or a range open
// at its end ("10-": frame 10 and every one after it).
struct TFrameRange {
  int First = 1;
  std::optional<int> Last;  // none: to the file's last frame
  bool operator==(const TFrameRange&) const = default;
};

// A frame list or a step that cannot be used; what() says why, naming the value
// (FrameListProblem, EveryProblem).
class EFrameChoiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why `text` is not a frame list, naming the item at fault; empty when it is one.
// A list is one or more items separated by commas, each a frame number (from 1),
// two numbers joined by "-" (the first not past the second), or a number followed
// by "-"; spaces around an item are allowed. "3-1": "the range 3-1 runs backwards";
// "0": "frame 0: frames are counted from 1"; "a": "\"a\" is not a frame number or
// range"; "": "the list is empty"; "1,,3": "an item of the list is empty";
// "99999999999": "\"99999999999\": the frame number is too large".
std::string FrameListProblem(std::string_view text);
// The list `text` as ranges, in the order written. Throws EFrameChoiceError with
// FrameListProblem's text for one that is none.
std::vector<TFrameRange> ParseFrameList(std::string_view text);
// The ranges written as a list ParseFrameList reads back: "1,4-6,10-".
std::string FrameListText(const std::vector<TFrameRange>& ranges);

// Why `every` cannot be the step of TFrameChoices::Every; empty for 1 and above.
std::string EveryProblem(std::int64_t every);

// The delay a browser waits after a frame whose graphic control extension says
// `centiseconds` (hundredths of a second): 0 and 1 are taken as 10, as browsers
// show them; others as they are.
int ShownDelay(int centiseconds);

struct TFrameChoices {
  // The frames of each file to convert, as items of a frame list; empty: every
  // frame. A frame named twice is converted once, and pages keep frame order.
  std::vector<TFrameRange> Frames;
  // Of the frames the list selects, the first and every Every-th after it.
  int Every = 1;
  // A frame that looks exactly like the page before it in its file (as shown, with
  // frames as shown; else as stored: the same size and the same colours) becomes
  // no page; its time is added to that page's.
  bool SkipRepeats = false;
  // Each page carries its frame's time (ShownDelay; with SkipRepeats also that of
  // the repeats it stands for) as its display duration and a plain transition, and
  // the document opens full screen, unless thumbnails are asked for: their mode
  // wins. A file of one frame that sets no delay (0 or 1) gets no duration: a
  // viewer waits on it, as a browser shows a still picture for good. A page of
  // several frames (a grid) shows for the sum of their durations, and waits when
  // none of them has one.
  bool Slideshow = false;

  // Why these choices cannot be used (a step below 1, a range that runs backwards
  // or starts at 0); empty when they can.
  std::string Problem() const;
  // Whether every frame of every file is selected (no list, a step of 1).
  bool SelectsEveryFrame() const { return Frames.empty() && Every == 1; }
};

// The frames of a file of `frameCount` frames that `choices` select, before repeats
// are skipped: 0-based indices, ascending, each once. Choices with a Problem() give
// what their usable part selects.
std::vector<int> SelectedFrames(const TFrameChoices& choices, int frameCount);

// The items of the list that select no frame of a file of `frameCount` frames
// (those that start past its last frame), as a list ("10,12-14"); empty when there
// are none.
std::string ItemsPastTheEnd(const TFrameChoices& choices, int frameCount);

// The sentence that names a file whose frames some items of the list do not reach:
// "PATH has 5 frames: 10,12-14 of the frames chosen select nothing".
std::string FramesPastTheEndText(const std::string& path, int frameCount, const std::string& items);

// A frame that becomes a page, for whatever lays out or labels pages.
struct TPageFrame {
  int FrameIndex = 0;  // 0-based, in its file
  int FrameCount = 0;  // frames of the file
  // The frame's delay as its file gives it, in hundredths of a second.
  int DelayCentiseconds = 0;
  // How long the page stands for in the animation, in hundredths of a second: the
  // frame's ShownDelay, and with TFrameChoices::SkipRepeats that of every repeat
  // after it that became no page.
  std::int64_t DurationCentiseconds = 0;
  // When the frame first shows in the animation, in hundredths of a second from
  // its start: the delays of the frames before it as the file stores them, those
  // not chosen included. None for a file that does not time its frames.
  std::optional<std::int64_t> StartCentiseconds;
};

// The display duration a slideshow gives the page of `frame`, in seconds; none for
// a file of one frame that sets no delay (see TFrameChoices::Slideshow).
std::optional<double> SlideshowSeconds(const TPageFrame& frame);

}  // namespace tarnwell::jobs
