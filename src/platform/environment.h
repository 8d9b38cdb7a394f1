// Settings a program takes from the environment it was started in.
#pragma once

#include <optional>
#include <string>

namespace tarnwell::platform {

// The value of SOURCE_DATE_EPOCH, as given, when it is set (even to an empty
// text): the moment, in seconds since 1970-01-01 00:00:00 UTC, that files made
// to be rebuilt byte for byte carry as their date. Nothing when it is not set.
std::optional<std::string> SourceDateEpoch();

}  // namespace tarnwell::platform
