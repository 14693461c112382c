#pragma once

#include <string>
#include <string_view>

// Editing of the module's short texts, which are at most 255 characters long, as the strings
// that they are stored in. Positions from 1 are those of a length-prefixed string.

namespace zq {

inline constexpr size_t kLongestShortText = 255;

// The position (from 1) of the first occurrence of `find`; 0 when there is none (or it is empty).
int FindSubstring(std::string_view find, std::string_view text);
// Removes `count` characters from `position` (from 1); what lies outside the text is ignored.
void DeleteChars(int position, int count, std::string& text);
// Inserts before `position` (from 1; past the end appends); the text stays within 255.
void InsertChars(int position, std::string_view insert, std::string& text);
// Replaces the first occurrence of `find`, when there is one; the text stays within 255.
void ReplaceSubstring(std::string_view find, std::string_view replace, std::string& text);
// The first position (from 0) of `c` in from .. to - 1, -1 when none.
int FindCharBetween(char c, int from, int to, std::string_view text);

// A number in decimal.
std::string NumToText(int32_t number);

}  // namespace zq
