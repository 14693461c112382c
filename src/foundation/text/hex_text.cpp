/*
 * Converts 32-bit numbers to hexadecimal text and back.
 */
#include "foundation/text/hex_text.h"

#include <charconv>
#include <cstdio>

namespace zq {

Str31 NumberToHexText(uint32_t value, bool prefixed) {
  char text[Str31::kCapacity + 1];
  // With the prefix, 255 becomes 0x00FF and 65536 becomes 0x00010000; without it they are FF and
  // 10000.
  const int leastDigits = !prefixed ? 1 : value > UINT16_MAX ? 8 : 4;
  std::snprintf(text, sizeof text, "%s%0*X", prefixed ? "0x" : "", leastDigits, value);
  return text;
}

uint32_t HexTextToNumber(std::string_view text) {
  uint32_t value = 0;
  for (const char& character : text) {
    uint32_t digit = 0;
    if (std::from_chars(&character, &character + 1, digit, 16).ec != std::errc()) continue;
    // Each digit pushes the earlier ones up four bits, so "1F" gives 1, then 31.
    value = value << 4 | digit;
  }
  return value;
}

}  // namespace zq
