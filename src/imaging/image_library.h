// The lifetime of the FreeImage library, and the one place its messages go.
//
// Exactly one TImageLibrary exists while images are read: made before the first
// TMultiFrameImage, destroyed after the last one (which closes its file). It is not
// copyable or movable. External plug-ins are not excluded.
//
// FreeImage's decoders report problems as messages (FreeImage's own and, because the
// system's libtiff reads TIFF files for it, libtiff's warnings and errors). Left
// alone, libtiff prints every one of them on standard error: a damaged TIFF can print
// tens of thousands of lines, and every TIFF a few. While a TImageLibrary lives,
// every such message comes here instead: it is kept by the TMessageCapture that lives
// on the thread the message was raised on, or dropped when there is none.
#pragma once

#include <cstdarg>
#include <string>

namespace tarnwell::imaging {

class TImageLibrary {
 public:
  TImageLibrary();
  ~TImageLibrary();
  TImageLibrary(const TImageLibrary&) = delete;
  TImageLibrary& operator=(const TImageLibrary&) = delete;

  // While it lives, keeps in `firstMessage` the first message the image library
  // raises on the thread that made it, when `firstMessage` is still empty; every
  // other message is dropped. A message names the decoder first: "GIF: EOF reading
  // sub-block", "TIFF: TIFFFieldWithTag: Internal error, unknown tag 0x829a.".
  // Captures nest: the innermost one on a thread receives. It must be destroyed on
  // the thread that made it, innermost first (a scope guard).
  class TMessageCapture {
   public:
    explicit TMessageCapture(std::string& firstMessage);
    ~TMessageCapture();
    TMessageCapture(const TMessageCapture&) = delete;
    TMessageCapture& operator=(const TMessageCapture&) = delete;

   private:
    friend class TImageLibrary;
    std::string& firstMessage_;
    TMessageCapture* outer_;
  };

 private:
  // The receiving end of FreeImage's and libtiff's message callbacks.
  struct TMessageSink;
  using TTiffHandler = void (*)(const char* module, const char* format, va_list arguments);

  // Both libraries take their message callbacks as plain function pointers, without
  // any context argument, and call them for the whole process; so the sink is
  // static. A message is raised on the thread that made the failing call, which
  // tells the capture it belongs to.
  static thread_local TMessageCapture* capture_;

  // libtiff's handlers before ours, put back at destruction.
  TTiffHandler previousTiffWarning_ = nullptr;
  TTiffHandler previousTiffError_ = nullptr;
};

}  // namespace tarnwell::imaging
