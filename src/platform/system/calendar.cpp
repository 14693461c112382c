/*
 * Converts between Unix time, seconds counted from 1904 and calendar fields, and writes dates and
 * times as text. DateSeconds hold local wall-clock time: the zone is applied only on the way from
 * and to Unix time, and fields are worked out as if they were UTC. The text routines read the
 * shared settings at each call, so a change there shows in the next string.
 */
#include "platform/system/calendar.h"

#include <algorithm>
#include <array>
#include <ctime>

namespace zq {
namespace {

// 66 years with 17 leap days are 24,107 days of 86,400 seconds.
constexpr int64_t kSecondsFrom1904To1970 = 2'082'844'800;
constexpr int kTmBaseYear = 1900;
// Keeps every year within what the C library can convert.
constexpr DateSeconds kFarthestDate = int64_t{1} << 50;

constexpr std::string_view kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
constexpr std::string_view kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};

// For 0 to 99 only; 7 gives 07.
std::string TwoDigits(int value) { return {char('0' + value / 10), char('0' + value % 10)}; }

tm ToFields(DateSeconds seconds) {
  // Clamping comes before the subtraction, which therefore cannot overflow.
  const time_t time = std::clamp(seconds, -kFarthestDate, kFarthestDate) - kSecondsFrom1904To1970;
  tm fields{};
  gmtime_r(&time, &fields);
  return fields;
}

}  // namespace

DateSeconds TbxGetDateTime() { return UnixTimeToDateSeconds(std::time(nullptr)); }

// timegm carries fields that are out of range, so January 32 becomes February 1.
DateSeconds TbxDateToSeconds(const DateTimeRecord& record) {
  tm fields{.tm_sec = record.second,
            .tm_min = record.minute,
            .tm_hour = record.hour,
            .tm_mday = record.day,
            .tm_mon = record.month - 1,
            .tm_year = record.year - kTmBaseYear};
  return timegm(&fields) + kSecondsFrom1904To1970;
}

DateTimeRecord TbxSecondsToDate(DateSeconds seconds) {
  const tm fields = ToFields(seconds);
  return {fields.tm_year + kTmBaseYear,
          fields.tm_mon + 1,
          fields.tm_mday,
          fields.tm_hour,
          fields.tm_min,
          fields.tm_sec,
          fields.tm_wday + 1};
}

// tm_gmtoff includes daylight saving time. One hour east of UTC, Unix time 0 gives 2,082,848,400.
DateSeconds UnixTimeToDateSeconds(int64_t unixTime) {
  const time_t time = unixTime;
  tm local{};
  localtime_r(&time, &local);
  return unixTime + local.tm_gmtoff + kSecondsFrom1904To1970;
}

int64_t DateSecondsToUnixTime(DateSeconds seconds) {
  tm local = ToFields(seconds);
  // Lets mktime find out whether daylight saving time applies. The 0 from gmtime_r would mean
  // standard time and put summer dates off by an hour.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

InternationalSettings& TbxIUGetIntl() {
  static InternationalSettings settings;
  return settings;
}

std::string JoinDateParts(std::string_view day, std::string_view month, std::string_view year) {
  std::string text;
  for (const char part : DatePartOrder()) {
    // Comparing letters is enough to find the first part, because no letter occurs twice in an
    // order.
    if (part != DatePartOrder().front()) text += TbxIUGetIntl().dateSeparator;
    text += part == 'd' ? day : part == 'm' ? month : year;
  }
  return text;
}

std::string_view DatePartOrder() {
  constexpr std::array<std::string_view, 6> kOrders = {"mdy", "dmy", "ymd", "myd", "dym", "ydm"};
  // A negative setting becomes a huge number here, so one comparison catches both ends and falls
  // back to mdy.
  const size_t order = size_t(TbxIUGetIntl().dateOrder);
  return kOrders[order < kOrders.size() ? order : 0];
}

std::string TbxIUDateString(DateSeconds seconds, DateStyle style, bool withWeekday) {
  const DateTimeRecord date = TbxSecondsToDate(seconds);
  const std::string day = std::to_string(date.day);
  if (style == DateStyle::kShort) {
    // The absolute value keeps the remainder within 0 to 99 for years before 0 too.
    return JoinDateParts(day, std::to_string(date.month), TwoDigits(std::abs(date.year) % 100));
  }
  const size_t nameLength = style == DateStyle::kAbbreviated ? 3 : std::string_view::npos;
  std::string text;
  if (withWeekday) text.append(kWeekdays[date.dayOfWeek - 1].substr(0, nameLength)).append(", ");
  text.append(kMonths[date.month - 1].substr(0, nameLength));
  // The long forms keep this order whatever the settings say: Mon, Jan 5, 2004 when abbreviated.
  return text + ' ' + day + ", " + std::to_string(date.year);
}

// Hours run from 0 to 23, with no mark for morning or afternoon.
std::string TbxIUTimeString(DateSeconds seconds, bool withSeconds) {
  const DateTimeRecord time = TbxSecondsToDate(seconds);
  const char separator = TbxIUGetIntl().timeSeparator;
  const std::string text = TwoDigits(time.hour) + separator + TwoDigits(time.minute);
  return withSeconds ? text + separator + TwoDigits(time.second) : text;
}

}  // namespace zq
