// A check of the one-pass layout the engine writes, made on every file the fuzz
// target writes: cheap enough for each input, strict enough that an offset counted
// wrong or a stream cut short shows at once.
#pragma once

#include <string>
#include <string_view>

namespace tarnwell::fuzz {

// Checks that `pdf` starts with "%PDF-1.", ends with "\n%%EOF\n", that the number
// after "startxref" is the offset of the line "xref", that the table there has one
// 20-byte entry for each object "0 .. N-1" (entry 0 free; every other entry in use
// and pointing at the line "<i> 0 obj"), and that "trailer" follows it with
// "/Size N". Returns an empty text when all holds, else what was wrong.
std::string CheckPdfLayout(std::string_view pdf);

}  // namespace tarnwell::fuzz
