#include "imaging/image_library.h"

#include <FreeImage.h>

namespace tarnwell::imaging {

TImageLibrary::TImageLibrary() { FreeImage_Initialise(FALSE); }

TImageLibrary::~TImageLibrary() { FreeImage_DeInitialise(); }

}  // namespace tarnwell::imaging
