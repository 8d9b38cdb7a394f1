// The exception of the image source.
//
// Its what() text is a complete English sentence naming the frame and the file
// ("Cannot decode frame 3 of /path/a.gif"); callers show it as it is.
#pragma once

#include <stdexcept>

namespace tarnwell::imaging {

// A frame that cannot be turned into a bitmap: it failed to decode, it is too large
// to hold in memory, or its pixels come in a layout the program does not read.
class EImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tarnwell::imaging
