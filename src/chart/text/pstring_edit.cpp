/*
 * Finds, deletes, inserts and replaces characters at positions counted from 1, which leaves 0 free
 * to mean "not found".
 */
#include "chart/text/pstring_edit.h"

#include <algorithm>
#include <cstdint>

namespace zq {

int FindSubstring(std::string_view find, std::string_view text) {
  if (find.empty()) return 0;
  const size_t at = text.find(find);
  return at == std::string_view::npos ? 0 : int(at + 1);
}

void DeleteChars(int position, int count, std::string& text) {
  if (position < 1 || count <= 0 || size_t(position) > text.size()) return;
  // A count that runs past the end removes just what is left.
  text.erase(size_t(position - 1), size_t(count));
}

void InsertChars(int position, std::string_view insert, std::string& text) {
  // Positions below 1 insert at the front.
  const size_t at = size_t(std::clamp(position - 1, 0, int(text.size())));
  text.insert(at, insert);
  if (text.size() > kLongestShortText) text.resize(kLongestShortText);
}

void ReplaceSubstring(std::string_view find, std::string_view replace, std::string& text) {
  const int position = FindSubstring(find, text);
  if (position == 0) return;
  DeleteChars(position, int(find.size()), text);
  // After a match at the very end is deleted, the position is one past the text, and the insertion
  // appends.
  InsertChars(position, replace, text);
}

int FindCharBetween(char c, int from, int to, std::string_view text) {
  from = std::max(from, 0);
  to = std::min(to, int(text.size()));
  for (int at = from; at < to; ++at)
    if (text[size_t(at)] == c) return at;
  return -1;
}

std::string NumToText(int32_t number) { return std::to_string(number); }

}  // namespace zq
