#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zq {

// A resource type, file type, creator or tag: the number whose big-endian bytes spell the code.
using FourCC = uint32_t;

// A shorter text is filled up with spaces.
constexpr FourCC MakeFourCC(std::string_view text) {
  FourCC code = 0;
  for (size_t i = 0; i < 4; ++i) code = code << 8 | uint8_t(i < text.size() ? text[i] : ' ');
  return code;
}

// "STR#"_cc
consteval FourCC operator""_cc(const char* text, size_t length) {
  return MakeFourCC({text, length});
}

inline std::string FourCCToText(FourCC code) {
  return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

}  // namespace zq
