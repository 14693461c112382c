#pragma once

#include <cstdint>

#include "platform/text/pstring.h"

namespace zq {

// Upper-case digits without leading zeros; when prefixed, "0x" and 4 or 8 digits.
Str31 NumberToHexText(uint32_t value, bool prefixed);
// Skips whatever is no hexadecimal digit. Of more than eight digits the last ones count.
uint32_t HexTextToNumber(std::string_view text);

}  // namespace zq
