// Frames that repeat the page before them (TFrameChoices::SkipRepeats): what the
// last page of a file shows is kept, in a form that costs no copy of the picture
// whole, to tell whether a later frame looks exactly like it.
#pragma once

#include <memory>

namespace tarnwell::imaging {
class TAnimationCanvas;
class TFrameCopy;
class TMultiFrameImage;
class TScreenSnapshot;
}  // namespace tarnwell::imaging

namespace tarnwell::jobs {

class TLastPicture {
 public:
  TLastPicture();
  ~TLastPicture();
  TLastPicture(const TLastPicture&) = delete;
  TLastPicture& operator=(const TLastPicture&) = delete;

  // Keeps what the page just made of the frame locked in `image` shows: with a
  // `canvas` (frames as shown), the canvas as it is now, which then keeps the rows
  // later frames change (imaging::TScreenSnapshot); else the frame as decoded
  // (imaging::TFrameCopy, the frame's own bits a pixel). Throws what they throw.
  void Keep(const imaging::TAnimationCanvas* canvas, const imaging::TMultiFrameImage& image);
  // Whether the canvas as it shows now, or the frame locked in `image` now, looks
  // exactly like what was kept: the same size, the same pixels showing and the same
  // colour at each, whatever the indices and palettes. False when nothing is kept.
  bool Repeated(const imaging::TMultiFrameImage& image);
  // Keeps nothing any more (the next frame becomes a page whatever it shows).
  void Forget();

 private:
  std::unique_ptr<imaging::TScreenSnapshot> shown_;
  std::unique_ptr<imaging::TFrameCopy> stored_;
};

}  // namespace tarnwell::jobs
