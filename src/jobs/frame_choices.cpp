/*
 * Parses and checks comma-separated frame lists into TFrameRange items, writes them back as text,
 * and applies TFrameChoices to one file's frame count. FrameListProblem walks the items with
 * ParseItem and stops at the first failure. ParseFrameList repeats that walk only after the check
 * passed. SelectedFrames marks the 1-based ranges in a 0-based flag vector, then thins the
 * ascending result by the step Every.
 */
#include "jobs/frame_choices.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tarnwell::jobs {

namespace {

std::string_view Trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// `digits` as a frame number: only decimal digits, within int.
std::optional<int> Number(std::string_view digits) {
  if (!AllDigits(digits)) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars gives result_out_of_range for digits past INT_MAX, and ParseItem words that as a
  // too-large number.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// The texts here are built by appending: GCC 12 at -O3 reports overflows that
// cannot happen inside std::string when a literal is put in front of a temporary.
std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  return quoted;
}

// A closed range of one frame prints as a single number, and an open range ends in a dash: {4,4}
// gives "4", {4,6} gives "4-6", {10,none} gives "10-".
std::string ItemText(const TFrameRange& range) {
  std::string text = std::to_string(range.First);
  if (!range.Last) {
    text.push_back('-');
  } else if (*range.Last != range.First) {
    text.push_back('-');
    text.append(std::to_string(*range.Last));
  }
  return text;
}

std::string RangeProblem(const TFrameRange& range) {
  if (range.First < 1) return "frame " + std::to_string(range.First) + ": frames are counted from 1";
  if (range.Last && *range.Last < range.First) return "the range " + ItemText(range) + " runs backwards";
  return {};
}

// Reads one item; on failure `problem` says why.
std::optional<TFrameRange> ParseItem(std::string_view item, std::string& problem) {
  const std::string_view text = Trimmed(item);
  if (text.empty()) {
    problem = "an item of the list is empty";
    return std::nullopt;
  }
  // Only the first dash splits the item, so in "1-2-3" the last part is "2-3", which Number
  // rejects.
  const std::size_t dash = text.find('-');
  const std::string_view firstText = Trimmed(text.substr(0, dash));
  const std::optional<int> first = Number(firstText);
  TFrameRange range;
  bool readable = first.has_value();
  if (readable) range.First = *first;
  // Text after the dash that trims to empty leaves Last unset, so the range is open: "10-" means
  // frame 10 onward.
  if (readable && dash != std::string_view::npos) {
    const std::string_view lastText = Trimmed(text.substr(dash + 1));
    if (!lastText.empty()) {
      const std::optional<int> last = Number(lastText);
      readable = last.has_value();
      if (readable) range.Last = *last;
    }
  } else if (readable) {
    range.Last = range.First;
  }
  if (!readable) {
    // A number too long for any file is named as such, not as no number.
    const std::string_view lastText = dash == std::string_view::npos ? std::string_view() : Trimmed(text.substr(dash + 1));
    // An item made only of digits can fail here only through overflow, so it gets the too-large
    // message; "12-x" gets the not-a-number message instead.
    const bool digitsOnly = AllDigits(firstText) && (dash == std::string_view::npos || lastText.empty() || AllDigits(lastText));
    problem = Quoted(text) + (digitsOnly ? ": the frame number is too large" : " is not a frame number or range");
    return std::nullopt;
  }
  // Numbers are read before the range rules apply, so "0" parses and is then rejected as not
  // counted from 1.
  problem = RangeProblem(range);
  if (!problem.empty()) return std::nullopt;
  return range;
}

}  // namespace

std::string FrameListProblem(std::string_view text) {
  if (Trimmed(text).empty()) return "the list is empty";
  std::string problem;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // Each comma starts a new item, so a trailing comma gives an empty last item and fails.
    if (!ParseItem(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start),
                   problem)) {
      return problem;
    }
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
}

std::vector<TFrameRange> ParseFrameList(std::string_view text) {
  const std::string problem = FrameListProblem(text);
  if (!problem.empty()) throw EFrameChoiceError(problem);
  std::vector<TFrameRange> ranges;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // The problem text is discarded because FrameListProblem already showed that every item
    // parses, so each dereference below has a value.
    std::string unused;
    ranges.push_back(
        *ParseItem(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start), unused));
    if (comma == std::string_view::npos) return ranges;
    start = comma + 1;
  }
}

std::string FrameListText(const std::vector<TFrameRange>& ranges) {
  std::string text;
  for (const TFrameRange& range : ranges) {
    if (!text.empty()) text += ',';
    text += ItemText(range);
  }
  return text;
}

std::string EveryProblem(std::int64_t every) {
  if (every < 1) return "the step " + std::to_string(every) + " is below 1";
  // Every is an int, so a step above INT_MAX is refused here.
  if (every > std::numeric_limits<int>::max()) return "the step " + std::to_string(every) + " is too large";
  return {};
}

int ShownDelay(int centiseconds) { return centiseconds <= 1 ? 10 : centiseconds; }

std::string TFrameChoices::Problem() const {
  for (const TFrameRange& range : Frames) {
    std::string problem = RangeProblem(range);
    if (!problem.empty()) return problem;
  }
  return EveryProblem(Every);
}

std::vector<int> SelectedFrames(const TFrameChoices& choices, int frameCount) {
  std::vector<int> frames;
  if (frameCount <= 0) return frames;
  if (choices.Frames.empty()) {
    frames.resize(static_cast<std::size_t>(frameCount));
    for (int i = 0; i < frameCount; ++i) frames[static_cast<std::size_t>(i)] = i;
  } else {
    // Flags merge overlapping and repeated items and give ascending order whatever the list order.
    std::vector<bool> chosen(static_cast<std::size_t>(frameCount), false);
    for (const TFrameRange& range : choices.Frames) {
      // Ranges are clamped to 1..frameCount, so faulty items or items past the end mark nothing
      // out of bounds: with 5 frames, "4-9" marks indices 3 and 4.
      const int first = std::max(range.First, 1);
      const int last = std::min(range.Last.value_or(frameCount), frameCount);
      for (int number = first; number <= last; ++number) chosen[static_cast<std::size_t>(number - 1)] = true;
    }
    for (int i = 0; i < frameCount; ++i) {
      if (chosen[static_cast<std::size_t>(i)]) frames.push_back(i);
    }
  }
  // A step below 1 acts as 1. With step 3 and selected indices 0,2,4,6,8, positions 0 and 3 are
  // kept, giving 0 and 6.
  const std::size_t step = static_cast<std::size_t>(std::max(choices.Every, 1));
  if (step == 1) return frames;
  std::vector<int> kept;
  for (std::size_t i = 0; i < frames.size(); i += step) kept.push_back(frames[i]);
  return kept;
}

std::string ItemsPastTheEnd(const TFrameChoices& choices, int frameCount) {
  std::vector<TFrameRange> past;
  for (const TFrameRange& range : choices.Frames) {
    // Only items whose First is past frameCount count here: on a 5-frame file, "3-9" still reaches
    // frames 3 to 5 and is not listed.
    if (range.First > frameCount) past.push_back(range);
  }
  return FrameListText(past);
}

std::string FramesPastTheEndText(const std::string& path, int frameCount, const std::string& items) {
  return path + " has " + std::to_string(frameCount) + (frameCount == 1 ? " frame: " : " frames: ") + items +
         " of the frames chosen select nothing";
}

std::optional<double> SlideshowSeconds(const TPageFrame& frame) {
  // Otherwise the duration is divided by 100: 250 centiseconds gives 2.5 seconds.
  if (frame.FrameCount == 1 && frame.DelayCentiseconds <= 1) return std::nullopt;
  return static_cast<double>(frame.DurationCentiseconds) / 100.0;
}

}  // namespace tarnwell::jobs
