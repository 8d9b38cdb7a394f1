// The exceptions of the PDF writer engine.
//
// Every failure the engine reports is an exception whose what() text is the name of
// the operation that failed, optionally followed by a colon and the problem, e.g.
// "DrawXObject: unknown VoxImg9". Callers show that text as it is.
#pragma once

#include <stdexcept>
#include <string>

namespace tarnwell::pdf {

// An argument or value that the operation cannot use.
class EPdfInvalidValue : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An operation that the object's present state does not allow.
class EPdfInvalidOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A target stream refused bytes (a short write, a full disk) or a memory stream
// could not grow. The text names the stream ("THeapMemoryStream") or the failure.
class EStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A date text that does not describe a valid date and time.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tarnwell::pdf
