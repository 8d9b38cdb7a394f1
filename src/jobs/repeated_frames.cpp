#include "jobs/repeated_frames.h"

#include "imaging/animation_canvas.h"
#include "imaging/frame_copy.h"
#include "imaging/multi_frame_image.h"
#include "imaging/screen_samples.h"

namespace tarnwell::jobs {

TLastPicture::TLastPicture() = default;
TLastPicture::~TLastPicture() = default;

void TLastPicture::Keep(const imaging::TAnimationCanvas* canvas, const imaging::TMultiFrameImage& image) {
  Forget();
  if (canvas != nullptr) {
    shown_ = canvas->Snapshot();
  } else {
    stored_ = std::make_unique<imaging::TFrameCopy>(image);
  }
}

bool TLastPicture::Repeated(const imaging::TMultiFrameImage& image) {
  if (shown_) return shown_->LooksTheSame();
  if (stored_) return stored_->SameColours(image);
  return false;
}

void TLastPicture::Forget() {
  shown_.reset();
  stored_.reset();
}

}  // namespace tarnwell::jobs
