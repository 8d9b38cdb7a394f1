/*
 * Installs process-wide FreeImage and libtiff message callbacks on construction, and puts
 * libtiff's earlier handlers back on destruction. Each callback writes a message, prefixed with
 * its decoder's name, only into the innermost capture on the calling thread, and only while that
 * capture's string is still empty; other messages are dropped. Captures stack per thread through
 * capture_ and outer_.
 */
#include "imaging/image_library.h"

#include <FreeImage.h>
#include <tiffio.h>

#include <cstdio>

namespace tarnwell::imaging {

thread_local TImageLibrary::TMessageCapture* TImageLibrary::capture_ = nullptr;

struct TImageLibrary::TMessageSink {
  // Only the first message of a capture is kept, so the rest are not even formatted:
  // a flood of them costs next to nothing.
  static std::string* Wanted() {
    TMessageCapture* capture = capture_;
    return capture && capture->firstMessage_.empty() ? &capture->firstMessage_ : nullptr;
  }

  static void DLL_CALLCONV FromFreeImage(FREE_IMAGE_FORMAT format, const char* message) {
    std::string* out = Wanted();
    if (!out || !message) return;
    // FIF_UNKNOWN has no format name, so such a message is labelled "FreeImage".
    const char* name = format == FIF_UNKNOWN ? nullptr : FreeImage_GetFormatFromFIF(format);
    *out = std::string(name ? name : "FreeImage") + ": " + message;
  }

  static void FromTiff(const char* module, const char* format, va_list arguments) {
    std::string* out = Wanted();
    if (!out || !format) return;
    char text[512];
    // vsnprintf stops at 511 characters plus the terminator, so an overlong message is cut short.
    std::vsnprintf(text, sizeof text, format, arguments);
    *out = std::string("TIFF: ") + (module ? std::string(module) + ": " : std::string()) + text;
  }
};

TImageLibrary::TImageLibrary() {
  FreeImage_Initialise(FALSE);
  FreeImage_SetOutputMessage(&TMessageSink::FromFreeImage);
  previousTiffWarning_ = TIFFSetWarningHandler(&TMessageSink::FromTiff);
  previousTiffError_ = TIFFSetErrorHandler(&TMessageSink::FromTiff);
}

TImageLibrary::~TImageLibrary() {
  TIFFSetErrorHandler(previousTiffError_);
  TIFFSetWarningHandler(previousTiffWarning_);
  FreeImage_SetOutputMessage(nullptr);
  FreeImage_DeInitialise();
}

TImageLibrary::TMessageCapture::TMessageCapture(std::string& firstMessage)
    : firstMessage_(firstMessage), outer_(capture_) {
  // Pushes this capture; the destructor pops back to outer_, so captures must end innermost first.
  capture_ = this;
}

TImageLibrary::TMessageCapture::~TMessageCapture() { capture_ = outer_; }

}  // namespace tarnwell::imaging
