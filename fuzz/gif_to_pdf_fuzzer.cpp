// libFuzzer entry of the GIF-to-PDF fuzz target (built with TARNWELL_FUZZ=ON, clang
// only). See gif_to_pdf.h for what one input goes through and README.md here for
// how to run it.
#include <cstddef>
#include <cstdint>

#include "gif_to_pdf.h"
#include "imaging/image_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The image library lives as long as the fuzzing process, as it does in the program.
  static const tarnwell::imaging::TImageLibrary library;
  tarnwell::fuzz::ConvertGifBytes(library, {data, size});
  return 0;
}
