#include "pdf/file_save.h"

#include <system_error>
#include <utility>

namespace tarnwell::pdf {

std::string TSaveError::Message() const {
  if (Errno == 0) return Description;
  // std::error_code's message is the system's text, fetched thread-safely.
  return Description + ": " + std::error_code(Errno, std::generic_category()).message();
}

ESaveError::ESaveError(TSaveError error) : EStreamError(error.Message()), error_(std::move(error)) {}

}  // namespace tarnwell::pdf
