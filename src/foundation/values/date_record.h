#pragma once

#include <cstdint>

namespace zq {

// All zeros means no date.
struct DateRecord {
  int16_t day = 0;
  int16_t month = 0;
  int16_t year = 0;

  bool operator==(const DateRecord&) const = default;
};

}  // namespace zq
