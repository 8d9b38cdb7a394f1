// The tarnwell-convert program the tests run, as built beside them.
#pragma once

#include <string>

namespace tarnwell::test_support {

inline const std::string kConvert = TARNWELL_CONVERT_PATH;

}  // namespace tarnwell::test_support
