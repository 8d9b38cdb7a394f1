// The sRGB colour profile that archival documents embed in their output intent.
//
// PDF/A-1 wants device colours (our images are DeviceRGB) tied to a colour space
// by an output intent with an embedded ICC profile, and that profile must be of
// ICC version 2 (PDF/A-1 predates version 4, which current systems ship). The
// profile is made here rather than read from a file: a matrix/TRC display profile
// of IEC 61966-2-1 (sRGB), about a kilobyte, the same bytes on every system.
#pragma once

#include <string>

namespace tarnwell::pdf {

// The profile's name, as its description tag and the output intent give it.
inline constexpr const char* kSrgbProfileName = "sRGB IEC61966-2.1";

// An ICC version 2.1 display profile ("mntr", RGB to the XYZ connection space):
// media white point D50, the sRGB primaries adapted to D50 by the Bradford
// transform, and one 256-entry tone curve for the three channels, sampled at each
// 8-bit value from the sRGB transfer function.
std::string SrgbIccProfile();

}  // namespace tarnwell::pdf
