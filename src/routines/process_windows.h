#pragma once

#include <cstdint>

#include "platform/text/pstring.h"

// What the choice of a form leaves for the next window that a method opens: its size and title,
// used once.

namespace zq {

struct NextProcessWindow {
  static constexpr uint16_t kNoSize = 65535;
  uint16_t width = kNoSize;
  uint16_t height = kNoSize;
  Str31 title;
};

NextProcessWindow& NextWindowOfProcess();

}  // namespace zq
