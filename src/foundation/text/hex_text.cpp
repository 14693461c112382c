#include "foundation/text/hex_text.h"

#include <cstdio>

namespace zq {

Str31 NumberToHexText(uint32_t value, bool prefixed) {
  char text[Str31::kCapacity + 1];
  const int leastDigits = !prefixed ? 1 : value > UINT16_MAX ? 8 : 4;
  std::snprintf(text, sizeof text, "%s%0*X", prefixed ? "0x" : "", leastDigits, value);
  return text;
}

}  // namespace zq
