/*
 * Converts between calendar dates, seconds and day numbers, with the seconds as the common form
 * through which the conversions pass.
 */
#include "foundation/text/date_record.h"

#include "foundation/settings/cust_settings.h"
#include "platform/system/calendar.h"
#include "platform/system/numerics.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

DateRecord DateOfSeconds(DateSeconds seconds) {
  const DateTimeRecord date = TbxSecondsToDate(seconds);
  return {int16_t(date.day), int16_t(date.month), int16_t(date.year)};
}

// A structure may ask for the older calendar, whose seconds wrap in 32 bits.
DateSeconds InCalendarRange(DateSeconds seconds) {
  // With short dates the day numbers start again after 2^32 seconds, a little over 49710 days, so
  // day 49711 turns into day 0.
  return gCust.usesShortDates ? uint32_t(seconds) : seconds;
}

}  // namespace

DateRecord CurrentDate() { return DateOfSeconds(TbxGetDateTime()); }

bool IsValidDate(DateRecord date) {
  // With the script system active, the all-zero date gets no exemption and must survive the round
  // trip below.
  if (!gScriptSystemActive && date.day == 0 && date.month == 0 && date.year == 0) return true;
  // A date is valid if it comes back from seconds unchanged; one that is carried into another
  // month does not.
  const DateRecord back = DateOfSeconds(TbxDateToSeconds({date.year, date.month, date.day}));
  return back.day == date.day && back.month == date.month && back.year == date.year;
}

double DateToDayNumber(DateRecord date) {
  const DateSeconds seconds = TbxDateToSeconds({date.year, date.month, date.day});
  return TbxIntegerPart(double(InCalendarRange(seconds)) / kSecondsPerDay);
}

DateRecord DayNumberToDate(double days) {
  return DateOfSeconds(InCalendarRange(SaturateToInt64(days * kSecondsPerDay)));
}

}  // namespace zq
