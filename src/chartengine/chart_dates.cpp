/*
 * Turns calendar dates into consecutive day numbers and back, steps such numbers along a date
 * axis, and reads elements of a data array as doubles. Day numbers start at 1 in year 0, so 1
 * January of year 1 is 367. Month and year steps go through a ChartDate and return by
 * DateToChartDayNumber, while day and week steps are plain arithmetic on the number. Results are
 * held between 1 and kLastChartDayNumber instead of reporting an error.
 */
#include "chartengine/chart_dates.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zq {
namespace {

constexpr int32_t kDaysInFourYears = 4 * 365 + 1;
constexpr int32_t kLastYear = 32767;
constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Century years count as leap years too, which gives each block of four years the same 1461 days;
// both directions of the conversion rely on that.
bool IsLeapYear(int32_t year) { return year % 4 == 0; }
int32_t DaysInYear(int32_t year) { return IsLeapYear(year) ? 366 : 365; }
int32_t DaysInMonth(int32_t month, int32_t year) {
  return month == 2 && IsLeapYear(year) ? 29 : kMonthDays[month - 1];
}
// Year 0 is a leap year, hence the 366 for the first year of a block: year 5 gives 1461 + 366 =
// 1827 days before it.
int32_t DaysBeforeYear(int32_t year) {
  return year / 4 * kDaysInFourYears + (year % 4 == 0 ? 0 : 366 + (year % 4 - 1) * 365);
}

}  // namespace

int32_t DateToChartDayNumber(int32_t day, int32_t month, int32_t year) {
  if (day < 1 || month < 1 || year < 1) return 1;
  // Surplus months carry into the year: month 14 of 2000 becomes month 2 of 2001.
  year = std::min(year + (month - 1) / 12, kLastYear);
  month = (month - 1) % 12 + 1;
  int64_t number = DaysBeforeYear(year);
  for (int32_t m = 1; m < month; ++m) number += DaysInMonth(m, year);
  // A day past the month's end runs on into the next month, as stored axes expect.
  number += std::min(day, 31);
  return int32_t(std::min<int64_t>(number, kLastChartDayNumber));
}

ChartDate ChartDayNumberToDate(int32_t dayNumber) {
  ChartDate date;
  if (dayNumber < 1) return date;
  int32_t left = std::min(dayNumber, kLastChartDayNumber) - 1;
  date.year = left / kDaysInFourYears * 4;
  // What is left of the block comes off year by year, then month by month, with leap years counted
  // as in DaysBeforeYear.
  left %= kDaysInFourYears;
  while (left >= DaysInYear(date.year)) left -= DaysInYear(date.year++);
  while (left >= DaysInMonth(date.month, date.year)) left -= DaysInMonth(date.month++, date.year);
  date.day = left + 1;
  return date;
}

int32_t AddDateStep(int32_t dayNumber, int16_t unit, int32_t count) {
  if (count < 1) return dayNumber;
  switch (unit) {
    case kDateUnitDays:
      return int32_t(std::min<int64_t>(int64_t{dayNumber} + count, kLastChartDayNumber));
    case kDateUnitWeeks:
      return int32_t(
          std::min<int64_t>(int64_t{dayNumber} + 7 * int64_t{count}, kLastChartDayNumber));
    default: break;
  }
  ChartDate date = ChartDayNumberToDate(dayNumber);
  if (unit == kDateUnitMonths) {
    const int64_t months = int64_t{date.month} - 1 + count;
    date.year = int32_t(std::min<int64_t>(date.year + months / 12, kLastYear));
    date.month = int32_t(months % 12) + 1;
  } else {
    date.year = int32_t(std::min<int64_t>(int64_t{date.year} + count, kLastYear));
  }
  // Year 0 is below what DateToChartDayNumber takes: count its days here.
  if (date.year == 0) {
    int32_t number = date.day;
    for (int32_t m = 1; m < date.month; ++m) number += DaysInMonth(m, 0);
    return number;
  }
  // With the year held at 32767, December plus one month lands on January of that same year; the
  // maximum keeps the step from going backwards.
  return std::max(dayNumber, DateToChartDayNumber(date.day, date.month, date.year));
}

int32_t SubtractDateStep(int32_t dayNumber, int16_t unit, int32_t count) {
  if (count < 1) return dayNumber;
  switch (unit) {
    case kDateUnitDays: return int32_t(std::max<int64_t>(1, int64_t{dayNumber} - count));
    case kDateUnitWeeks:
      return int32_t(std::max<int64_t>(1, int64_t{dayNumber} - 7 * int64_t{count}));
    default: break;
  }
  ChartDate date = ChartDayNumberToDate(dayNumber);
  int64_t years = count, months = 0;
  if (unit == kDateUnitMonths) {
    // Splitting count - 1 leaves 1 to 12 months, so one borrowed year is enough: 12 months back
    // from March gives 3 - 12 = -9, then month 3 of the year before.
    years = (int64_t{count} - 1) / 12;
    months = (int64_t{count} - 1) % 12 + 1;
  }
  int64_t month = date.month - months;
  if (month < 1) {
    month += 12;
    ++years;
  }
  const int64_t year = date.year - years;
  if (year < 1) return 1;
  return DateToChartDayNumber(date.day, int32_t(month), int32_t(year));
}

double GetChartDataValue(bool logarithmic, int32_t index, const ChartDataArray& array) {
  double value = 0;
  const auto element = [&](size_t size) -> const uint8_t* {
    const size_t at = size_t(index) * size;
    // The bytes really held decide, since the array's count may promise more than raw contains.
    return at + size <= array.raw.size() ? array.raw.data() + at : nullptr;
  };
  if (index < 0 || index >= array.count) return 0;
  switch (array.kind) {
    case kValueReal:
      if (size_t(index) < array.reals.size()) value = array.reals[size_t(index)];
      break;
    case kValueDate:
      if (const uint8_t* at = element(6)) {
        int16_t parts[3];
        std::memcpy(parts, at, sizeof parts);
        value = DateToChartDayNumber(parts[0], parts[1], parts[2]);
      }
      break;
    case kValueInteger:
      if (const uint8_t* at = element(2)) {
        int16_t number;
        std::memcpy(&number, at, sizeof number);
        value = number;
      }
      break;
    case kValueLongint:
      if (const uint8_t* at = element(4)) {
        int32_t number;
        std::memcpy(&number, at, sizeof number);
        value = number;
      }
      break;
    default: return 0;
  }
  if (!logarithmic) return value;
  // Zero and negative values have no logarithm and are read as 0, the same result as for a missing
  // element.
  return value > 0 ? std::log10(value) : 0;
}

}  // namespace zq
