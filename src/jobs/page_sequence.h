// The frames of one file on their way to becoming pages, in frame order: each
// becomes a page at once, or, with repeats skipped, a frame that looks exactly like
// the page before it becomes none and lends that page its time.
#pragma once

#include <functional>
#include <optional>

#include "jobs/frame_choices.h"
#include "jobs/frame_page.h"

namespace tarnwell::jobs {

class TPageSequence {
 public:
  // Receives each frame that becomes a page, with its picture, in frame order.
  using TEmit = std::function<void(TFramePicture picture, const TPageFrame& frame)>;

  // `emit` must outlive the sequence; exceptions it throws reach the caller of Add
  // or Finish (the frame is then gone).
  TPageSequence(bool skipRepeats, TEmit emit);

  // A frame's picture and what it stands for (its DurationCentiseconds its own
  // time). Without skipping repeats it is emitted at once. Skipping them, it is held
  // until the next frame shows whether that one repeats it: a frame whose picture
  // is SamePicture as the one held is dropped and its duration added to the held
  // one's; any other frame sends the held one on and is held in its place.
  void Add(TFramePicture picture, const TPageFrame& frame);
  // Sends on the frame held, if any: the file's last page.
  void Finish();
  // Whether a frame is held.
  bool Holding() const { return held_.has_value(); }

 private:
  struct THeld {
    TFramePicture Picture;
    TPageFrame Frame;
  };

  bool skipRepeats_;
  TEmit emit_;
  std::optional<THeld> held_;
};

}  // namespace tarnwell::jobs
