#pragma once

#include "platform/text/text_services.h"

namespace zq {

// At most the first `length` bytes, and never half of a two-byte character.
inline std::string_view TruncateText(std::string_view text, size_t length) {
  if (text.size() <= length) return text;
  const bool splits = length > 0 && TbxCharByte(text, length - 1) == CharByteKind::kFirstOfTwo;
  return text.substr(0, length - splits);
}

}  // namespace zq
