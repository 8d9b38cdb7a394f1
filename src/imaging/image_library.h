// The lifetime of the FreeImage library.
//
// Exactly one TImageLibrary exists while images are read: made before the first
// TMultiFrameImage, destroyed after the last one (which closes its file). It is not
// copyable or movable. External plug-ins are not excluded.
#pragma once

namespace tarnwell::imaging {

class TImageLibrary {
 public:
  TImageLibrary();
  ~TImageLibrary();
  TImageLibrary(const TImageLibrary&) = delete;
  TImageLibrary& operator=(const TImageLibrary&) = delete;
};

}  // namespace tarnwell::imaging
