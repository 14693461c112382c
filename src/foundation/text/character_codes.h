#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A character as a number: its one byte or, in the double-byte script mode, its bytes with the
// first one highest.

namespace zq {

using CharacterCode = uint32_t;

// From the highest byte that is not zero; code 0 gives one zero byte.
std::string OSTypeToText(CharacterCode code);
// Of the first character; 0 for an empty text.
CharacterCode TextToOSTypeSimple(std::string_view text);

struct CodedCharacter {
  CharacterCode code = 0;  // a zero byte counts as 1, so that 0 means the end of the text
  size_t size = 0;
};
CodedCharacter TextToOSType(std::string_view text, size_t offset);

// The first of the language's symbols that begins with the character, counted from 1, or 0.
int FindCodeInTypeList(CharacterCode code);

}  // namespace zq
