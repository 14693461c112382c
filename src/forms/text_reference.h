#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A text of the form ":list,item" stands for that item of a string list.

namespace zq {

// The text that the reference stands for; any other text comes back as it is.
std::string ResolveStringListReference(std::string_view text);

// A part of a reference is a number, or the name of an interprocess variable that holds one.
int16_t TextPartNumber(std::string_view part);

struct NumberPair {
  int32_t first = 0;
  int32_t second = 0;
};
std::optional<NumberPair> ParseNumberPair(std::string_view text);

// The number that the digits at the end of the text form, or 0.
int16_t ParseTrailingNumber(std::string_view text);

}  // namespace zq
