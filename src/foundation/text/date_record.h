#pragma once

#include <compare>
#include <cstdint>

namespace zq {

// All zero is the null date.
struct DateRecord {
  int16_t day = 0;
  int16_t month = 0;
  int16_t year = 0;

  constexpr int32_t OrderKey() const { return (year * 100 + month) * 100 + day; }
  constexpr bool operator==(const DateRecord& other) const {
    return OrderKey() == other.OrderKey();
  }
  constexpr std::strong_ordering operator<=>(const DateRecord& other) const {
    return OrderKey() <=> other.OrderKey();
  }
};

// The day in bits 15 to 11, the month in 10 to 7 and the year modulo 128 below.
using PackedDate = uint16_t;

constexpr PackedDate PackDate(DateRecord date) {
  return static_cast<PackedDate>(date.day << 11 | (date.month << 7 & 0x780) | (date.year & 0x7F));
}
constexpr DateRecord UnpackDate(PackedDate packed) {
  return {int16_t(packed >> 11), int16_t(packed >> 7 & 0xF), int16_t(packed & 0x7F)};
}

DateRecord CurrentDate();
inline PackedDate PackCurrentDate() { return PackDate(CurrentDate()); }

// The null date is valid.
bool IsValidDate(DateRecord date);

// Whole days since 1 January 1904.
double DateToDayNumber(DateRecord date);
DateRecord DayNumberToDate(double days);

}  // namespace zq
