#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "platform/memory/byte_writer.h"

namespace zq::test {

// Named formats as the structure keeps them, 'STZQ' 0: a count, which may lie, then each name in
// 32 bytes and its format in 82, both length-prefixed.
inline Bytes NamedFormats(const std::vector<std::pair<std::string_view, std::string_view>>& entries,
                          int16_t count) {
  ByteWriter writer(kNativeOrder);
  writer.I16(count);
  const auto field = [&](std::string_view text, size_t size) {
    writer.U8(static_cast<uint8_t>(text.size()));
    writer.Text(text);
    for (size_t left = size - 1 - text.size(); left > 0; --left) writer.U8(0);
  };
  for (const auto& [name, format] : entries) {
    field(name, 32);
    field(format, 82);
  }
  return writer.Finish();
}

inline Bytes NamedFormats(
    const std::vector<std::pair<std::string_view, std::string_view>>& entries) {
  return NamedFormats(entries, static_cast<int16_t>(entries.size()));
}

}  // namespace zq::test
