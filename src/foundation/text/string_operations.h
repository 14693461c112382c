#pragma once

#include <string_view>

#include "platform/text/pstring.h"

// Operations on length-prefixed strings, with positions counted from 1. Results are cut at the
// capacity of the string that takes them, and a position outside the text is brought within it.
// Plain copying is assignment: `Str31 name = text;`.

namespace zq {

// Any number of texts and single characters, joined.
template <class... Items>
Str255 PStrConcat(const Items&... items) {
  Str255 result;
  (result += ... += items);
  return result;
}

std::string_view PStrSubstring(std::string_view text, int start, int count);
// Inserts before the position as much of the insertion as there is room for.
void PStrInsert(std::string_view insertion, Str255& text, int position);
void PStrDelete(Str255& text, int position, int count);

// By unsigned bytes: -1 or 1 at the first difference, else the difference of the lengths.
int PStrCompare(std::string_view a, std::string_view b);

// 0 when absent. An empty pattern is found at 1.
int PStrPos(std::string_view pattern, std::string_view text);
// The same, but an empty pattern is absent and a match never starts inside a two-byte character.
int FindText(std::string_view pattern, std::string_view text);
// 0 when absent. Half of a two-byte character never matches.
int FindCharInText(char character, std::string_view text);
// The same from an offset on, as an offset; -1 when absent.
int FindCharInRange(char character, std::string_view text, int start);

// The text with the insertion in place of its first "^".
Str255 ReplaceCaretMarker(std::string_view text, std::string_view insertion);
// Without the blanks at both ends, and with "_" for each control character but the last.
Str255 TrimTextTrailingBlanks(std::string_view text);

}  // namespace zq
