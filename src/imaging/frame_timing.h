// How long a frame of an animation shows: the delay its file gives it.
#pragma once

#include "imaging/multi_frame_image.h"

namespace tarnwell::imaging {

// The delay after the frame locked in `image` before the next one shows, in
// hundredths of a second, as the frame's graphic control extension gives it
// (FreeImage keeps it as the frame's "FrameTime" in milliseconds). 0 when the frame
// gives none (a GIF frame without the extension, a file of another type) and when
// no frame is locked. Raises nothing.
int FrameDelayCentiseconds(const TMultiFrameImage& image);

}  // namespace tarnwell::imaging
