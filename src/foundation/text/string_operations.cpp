/*
 * Edits and searches byte strings that may hold two-byte characters. Positions from callers pass
 * through OffsetOfPosition, which turns them into offsets within the text, so that cutting and
 * erasing never start beyond its end. The character-aware searches ask TbxCharByte about each hit
 * and go on one byte further when it is half of a character.
 */
#include "foundation/text/string_operations.h"

#include "platform/text/text_services.h"

namespace zq {
namespace {

size_t OffsetOfPosition(std::string_view text, int position) {
  // In a text of 5 bytes, positions 0 and 1 both give offset 0, and 9 gives 5.
  return std::min<size_t>(std::max(position, 1) - 1, text.size());
}

}  // namespace

std::string_view PStrSubstring(std::string_view text, int start, int count) {
  return text.substr(OffsetOfPosition(text, start), std::max(count, 0));
}

void PStrInsert(std::string_view insertion, Str255& text, int position) {
  const std::string_view old = text;
  const size_t at = OffsetOfPosition(old, position);
  // The insertion is cut to the free room beforehand; otherwise the joined text would lose its
  // tail instead.
  const size_t room = Str255::kCapacity - old.size();
  text = PStrConcat(old.substr(0, at), insertion.substr(0, room), old.substr(at));
}

void PStrDelete(Str255& text, int position, int count) {
  text = text.ToString().erase(OffsetOfPosition(text, position), std::max(count, 0));
}

int PStrCompare(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  const int order = a.substr(0, common).compare(b.substr(0, common));
  if (order != 0) return order < 0 ? -1 : 1;
  return int(a.size()) - int(b.size());
}

int PStrPos(std::string_view pattern, std::string_view text) {
  const size_t at = text.find(pattern);
  return at == text.npos ? 0 : int(at) + 1;
}

int FindText(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return 0;
  // A hit on a second byte only looks like the pattern, so the search resumes one byte on.
  for (size_t at = 0; (at = text.find(pattern, at)) != text.npos; ++at) {
    if (TbxCharByte(text, at) != CharByteKind::kSecondOfTwo) return int(at) + 1;
  }
  return 0;
}

int FindCharInText(char character, std::string_view text) {
  return FindCharInRange(character, text, 0) + 1;
}

int FindCharInRange(char character, std::string_view text, int start) {
  for (size_t at = std::max(start, 0); (at = text.find(character, at)) != text.npos; ++at) {
    if (TbxCharByte(text, at) == CharByteKind::kSingle) return int(at);
  }
  return -1;
}

Str255 ReplaceCaretMarker(std::string_view text, std::string_view insertion) {
  const int at = FindCharInRange('^', text, 0);
  return at < 0 ? Str255(text) : PStrConcat(text.substr(0, at), insertion, text.substr(at + 1));
}

Str255 TrimTextTrailingBlanks(std::string_view text) {
  const auto isSingle = [&](size_t at) { return TbxCharByte(text, at) == CharByteKind::kSingle; };
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ') && isSingle(text.size() - 1)) text.remove_suffix(1);
  Str255 trimmed;
  for (size_t at = 0; at < text.size(); ++at) {
    // The unsigned cast keeps bytes from 0x80 up from counting as control characters. The last
    // character stays as it is.
    const bool replaced = uint8_t(text[at]) < ' ' && at + 1 < text.size() && isSingle(at);
    trimmed += replaced ? '_' : text[at];
  }
  return trimmed;
}

}  // namespace zq
