#include "jobs/page_sequence.h"

#include <utility>

namespace tarnwell::jobs {

TPageSequence::TPageSequence(bool skipRepeats, TEmit emit) : skipRepeats_(skipRepeats), emit_(std::move(emit)) {}

void TPageSequence::Add(TFramePicture picture, const TPageFrame& frame) {
  if (!skipRepeats_) {
    emit_(std::move(picture), frame);
    return;
  }
  if (held_ && SamePicture(held_->Picture, picture)) {
    held_->Frame.DurationCentiseconds += frame.DurationCentiseconds;
    return;
  }
  Finish();
  held_.emplace(THeld{std::move(picture), frame});
}

void TPageSequence::Finish() {
  if (!held_) return;
  THeld held = std::move(*held_);
  held_.reset();
  emit_(std::move(held.Picture), held.Frame);
}

}  // namespace tarnwell::jobs
