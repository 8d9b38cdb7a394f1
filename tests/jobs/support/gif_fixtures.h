// GIF pictures the job and converter tests share, written with the tests' own
// encoder, and what each frame must look like once converted.
#pragma once

#include <cstddef>

#include "gif_writer.h"
#include "pdf_inspect.h"

namespace tarnwell::test_support {

// A three-frame animation that exercises the raw-frame rules: frames of differing
// sizes and offsets on a larger screen, a global 8-bit palette, a local 1-bit and a
// local 4-bit palette, a transparent index and an interlaced frame.
GifImage MixedAnimation();

// One frame of `width` x `height` with a 4-bit global palette; `seed` varies content
// and colours so files can be told apart by their pixels.
GifImage SingleFrame(int width, int height, unsigned seed);

// `frames` frames of `width` x `height` with a 256-colour palette and noisy content.
GifImage NoisyAnimation(int frames, int width, int height, unsigned seed);

// What a page showing frame `frame` of `image` must contain: the frame's own palette
// colours, its own size, offsets and transparency ignored.
test_support::RgbImage ExpectedPage(const GifImage& image, std::size_t frame);

}  // namespace tarnwell::test_support
