#pragma once

#include <cstdint>

#include "platform/text/pstring.h"

namespace zq {

// Upper-case digits without leading zeros; when prefixed, "0x" and 4 or 8 digits.
Str31 NumberToHexText(uint32_t value, bool prefixed);

}  // namespace zq
