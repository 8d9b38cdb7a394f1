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

// A frame of `width` x `height` at (`left`, `top`) whose indices cycle through
// `colors` entries of its colour table (PatternIndices with `seed`), of disposal
// method `disposal`.
GifFrame PatternFrame(int left, int top, int width, int height, int colors, unsigned seed, int disposal = 0);

// Six frames on a 40 x 30 screen that take every road a viewer composes frames by,
// for the pages drawn as shown: a frame at an offset with holes of its transparent
// colour on the first, transparent canvas (disposal 1, keep); a frame with 256
// colours of its own local table (disposal 0), so that the page shows more than 256;
// an interlaced overlay with a transparent colour and a local table reaching past
// the screen's right and bottom edges (disposal 2, cleared afterwards); a frame put
// back afterwards (disposal 3); one in the corner; and a last one wholly outside
// the screen (disposal 3). No colour is white.
GifImage ComposedAnimation();

// One frame of 6 x 5 pixels at (3, 4) on a screen of 12 x 10.
GifImage SmallStill();

// What a page showing frame `frame` of `image` must contain: the frame's own palette
// colours, its own size, offsets and transparency ignored.
test_support::RgbImage ExpectedPage(const GifImage& image, std::size_t frame);

}  // namespace tarnwell::test_support
