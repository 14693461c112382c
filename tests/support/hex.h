#pragma once

#include <string>
#include <string_view>

#include "platform/memory/bytes.h"

namespace zq::test {

// Bytes written out by hand: Hex("00 02 'AB' ff"). Text between single quotes stands as it is.
inline Bytes Hex(std::string_view text) {
  Bytes bytes;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') {
      quoted = !quoted;
    } else if (quoted) {
      bytes.push_back(text[i]);
    } else if (text[i] != ' ' && text[i] != '\n') {
      bytes.push_back(std::stoi(std::string(text.substr(i++, 2)), nullptr, 16));
    }
  }
  return bytes;
}

}  // namespace zq::test
