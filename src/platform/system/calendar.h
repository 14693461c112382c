#pragma once

#include <cstdint>
#include <string>

namespace zq {

// Seconds since midnight on 1 January 1904, in local time. Files store the low 32 bits, unsigned.
using DateSeconds = int64_t;
inline constexpr int kSecondsPerDay = 86400;

struct DateTimeRecord {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int dayOfWeek = 0;  // 1 is Sunday; never read

  bool operator==(const DateTimeRecord&) const = default;
};

DateSeconds TbxGetDateTime();

// Gregorian throughout. A field outside its range carries over: 32 January is 1 February.
DateSeconds TbxDateToSeconds(const DateTimeRecord& record);
DateTimeRecord TbxSecondsToDate(DateSeconds seconds);

DateSeconds UnixTimeToDateSeconds(int64_t unixTime);
int64_t DateSecondsToUnixTime(DateSeconds seconds);

enum class DateOrder {
  kMonthDayYear,
  kDayMonthYear,
  kYearMonthDay,
  kMonthYearDay,
  kDayYearMonth,
  kYearDayMonth,
};

struct InternationalSettings {
  char decimalSeparator = '.';
  char thousandsSeparator = ',';
  char dateSeparator = '/';
  char timeSeparator = ':';
  DateOrder dateOrder = DateOrder::kMonthDayYear;
};

// Fixed, like the program's texts; a test may change them.
InternationalSettings& TbxIUGetIntl();

// The settings' order, as the letters d, m and y.
std::string_view DatePartOrder();
// Three parts of a date in the settings' order, joined by their separator.
std::string JoinDateParts(std::string_view day, std::string_view month, std::string_view year);

enum class DateStyle { kShort = 0, kLong = 1, kAbbreviated = 2 };

// "3/5/98", "Thursday, March 5, 1998", "Thu, Mar 5, 1998"
std::string TbxIUDateString(DateSeconds seconds, DateStyle style, bool withWeekday = true);
// "13:05", "13:05:09"
std::string TbxIUTimeString(DateSeconds seconds, bool withSeconds);

}  // namespace zq
