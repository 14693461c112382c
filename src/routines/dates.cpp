/*
 * Answers the language's date and time calls: a handler reads its arguments from the call frame,
 * computes with a DateRecord or a number of seconds, and puts a typed value back as the result.
 * SetDefaultCentury is the exception, as it returns nothing and changes two globals instead. The
 * real calculation is in AddToDate, which works on plain values and knows nothing of the frame.
 */
#include "foundation/text/date_record.h"
#include "foundation/text/value_text.h"
#include "language/dispatch/routine_call.h"
#include "platform/system/calendar.h"
#include "routines/install.h"

// The parts of a date, the clock, times as text and date arithmetic by years, months and days.

namespace zq {

namespace {

enum DateRoutine : int {
  kDayOf = 23,
  kMonthOf = 24,
  kYearOf = 25,
  kToday = 33,
  kDayOfWeek = 114,
  kCurrentTime = 178,
  kTimeFromText = 179,
  kTimeAsText = 180,
  kSetDefaultCentury = 392,
  kAddToDate = 393,
};

constexpr int kMonthsPerYear = 12;
constexpr int kPivotModulus = 100;

DateRecord ArgDate(RoutineCallFrame& frame, int i) {
  CalendarRecord calendar;
  GetArgDate(frame, i, calendar);
  return {static_cast<int16_t>(calendar.day), static_cast<int16_t>(calendar.month),
          static_cast<int16_t>(calendar.year)};
}

void DatePart(RoutineCallFrame& frame) {
  const DateRecord date = ArgDate(frame, 1);
  // One handler serves three routine numbers, and a number that is neither 23 nor 24 gets the
  // year.
  const int part = frame.number == kDayOf ? date.day : frame.number == kMonthOf ? date.month : date.year;
  SetResultLong(frame, part);
}

void Today(RoutineCallFrame& frame) {
  const DateTimeRecord now = TbxSecondsToDate(TbxGetDateTime());
  SetResultValue(frame, TypedValue::Date({static_cast<int16_t>(now.day),
                                          static_cast<int16_t>(now.month),
                                          static_cast<int16_t>(now.year)}));
}

void DayOfWeek(RoutineCallFrame& frame) {
  const DateRecord date = ArgDate(frame, 1);
  // The weekday comes from a round trip: the date becomes seconds, and turning these back into a
  // record fills in dayOfWeek.
  DateTimeRecord record;
  record.year = date.year;
  record.month = date.month;
  record.day = date.day;
  SetResultLong(frame, TbxSecondsToDate(TbxDateToSeconds(record)).dayOfWeek);
}

void CurrentTime(RoutineCallFrame& frame) {
  const DateTimeRecord now = TbxSecondsToDate(TbxGetDateTime());
  // A time is held as seconds since midnight: 13:05:09 gives (13 * 60 + 5) * 60 + 9 = 47109.
  SetResultValue(frame, TypedValue::Time((now.hour * 60 + now.minute) * 60 + now.second));
}

void TimeFromText(RoutineCallFrame& frame) {
  SetResultValue(frame, TypedValue::Time(TextToTime(GetArgText(frame, 1))));
}

void TimeAsText(RoutineCallFrame& frame) {
  const TypedValue value = GetArgValue(frame, 1);
  const int32_t seconds = value.Is(ValueKind::kTime) ? value.AsLong() : GetArgLong(frame, 1);
  SetResultString(frame, TimeToText(seconds, TimeFormat::kHourMinuteSecond));
}

void SetDefaultCentury(RoutineCallFrame& frame) {
  const int32_t century = GetArgLong(frame, 1);
  gDefaultCentury = static_cast<int16_t>(century < 1 ? 0 : century);
  int32_t pivot = 0;
  if (GetOptionalArgLong(frame, 2, pivot)) {
    // Only the last two digits count, so 1930 is kept as 30. Without a second argument the pivot
    // stays as it was.
    gPivotYear = static_cast<int16_t>(pivot < 0 ? 0 : pivot % kPivotModulus);
  }
}

// Months carry into years; a day that the new month does not have becomes its last day.
DateRecord AddToDate(DateRecord date, int32_t years, int32_t months, int32_t days) {
  int32_t year = date.year + years;
  int32_t month = date.month;
  if (months < 0) {
    // Whole years come off first, then the remaining months, which may borrow one more year.
    // February 2000 less 14 months: the year drops to 1999, month 2 - 2 = 0 is below 1, and the
    // result is December 1998.
    year -= -months / kMonthsPerYear;
    month -= -months % kMonthsPerYear;
    if (month < 1) {
      year -= 1;
      month += kMonthsPerYear;
    }
  } else {
    // Counting from month 0 keeps December in its own year. November 2000 plus 14 months: the sum
    // is 25, 24 / 12 adds two years and 24 % 12 + 1 is 1, so January 2002.
    const int32_t sum = month + months;
    year += (sum - 1) / kMonthsPerYear;
    month = (sum - 1) % kMonthsPerYear + 1;
  }
  // A day exists if it survives the trip to a day number and back; until then it is lowered by
  // one, but not below 1.
  DateRecord moved{date.day, static_cast<int16_t>(month), static_cast<int16_t>(year)};
  while (moved.day > 1 && DayNumberToDate(DateToDayNumber(moved)) != moved) --moved.day;
  // Days are added after the month's end is settled: 31 January 2001 plus one month and one day
  // goes by way of 28 February to 1 March.
  if (days != 0) moved = DayNumberToDate(DateToDayNumber(moved) + days);
  return moved;
}

void AddToDateRoutine(RoutineCallFrame& frame) {
  SetResultValue(frame, TypedValue::Date(AddToDate(ArgDate(frame, 1), GetArgLong(frame, 2),
                                                   GetArgLong(frame, 3), GetArgLong(frame, 4))));
}

}  // namespace

void InstallDateRoutines() {
  for (const int number : {kDayOf, kMonthOf, kYearOf}) InstallRoutine(number, DatePart);
  InstallRoutine(kToday, Today);
  InstallRoutine(kDayOfWeek, DayOfWeek);
  InstallRoutine(kCurrentTime, CurrentTime);
  InstallRoutine(kTimeFromText, TimeFromText);
  InstallRoutine(kTimeAsText, TimeAsText);
  InstallRoutine(kSetDefaultCentury, SetDefaultCentury);
  InstallRoutine(kAddToDate, AddToDateRoutine);
}

}  // namespace zq
