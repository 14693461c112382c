#pragma once

#include <string>

#include "platform/text/text_services.h"

namespace zq {

// At most the first `length` bytes, and never half of a two-byte character.
inline std::string_view TruncateText(std::string_view text, size_t length) {
  if (text.size() <= length) return text;
  const bool splits = length > 0 && TbxCharByte(text, length - 1) == CharByteKind::kFirstOfTwo;
  return text.substr(0, length - splits);
}

// At most `length` characters, of which the middle gives way to an ellipsis, so that both the start
// and the end of a long name or path stay: "/home/ann/Acc\xC9ounts_2.ZQD".
inline std::string ShortenInMiddle(std::string_view text, size_t length) {
  constexpr char kEllipsis = char(0xC9);
  if (text.size() <= length || length < 3) return std::string(TruncateText(text, length));
  const std::string_view head = TruncateText(text, (length - 1) / 2);
  size_t tail = text.size() - (length - 1 - head.size());
  if (TbxCharByte(text, tail) == CharByteKind::kSecondOfTwo) ++tail;
  return std::string(head) + kEllipsis + std::string(text.substr(tail));
}

}  // namespace zq
