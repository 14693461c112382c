#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Text is Mac Roman inside the program and UTF-8 outside. Line ends are not touched here.

namespace zq {

char32_t MacRomanToUnicode(uint8_t character);
std::optional<uint8_t> UnicodeToMacRoman(char32_t codePoint);

// Takes one character off the front of a text that is not empty; for a malformed sequence, one
// byte and no answer.
std::optional<char32_t> TakeUtf8Character(std::string_view& text);

// To the desktop's character set.
std::string TbxTranslateText(std::string_view text);
// From it; what Mac Roman lacks becomes '?'.
std::string TbxConvertText(std::string_view utf8);

}  // namespace zq
