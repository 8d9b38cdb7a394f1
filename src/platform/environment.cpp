/*
 * Passes SOURCE_DATE_EPOCH on as unparsed text; an empty value still counts as set.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace tarnwell::platform {

std::optional<std::string> SourceDateEpoch() {
  const char* const value = std::getenv("SOURCE_DATE_EPOCH");
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace tarnwell::platform
