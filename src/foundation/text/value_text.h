#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "foundation/text/date_record.h"
#include "platform/text/pstring.h"

// Scalar values to and from text. Only the first 80 characters of a text are read, and reading
// never fails: what is no number gives 0, and what is no date the null date.

namespace zq {

inline char gDecimalSeparator = '.';
// The zeros of the up to three sets of digits; 0 for a set that is not used.
inline std::array<uint8_t, 3> gDigitZeros = {'0', '0', '0'};
// The century of two-digit years (0 for none: the twentieth), and the year from which it counts.
inline int16_t gDefaultCentury = 0;
inline int16_t gPivotYear = 0;
// Whether the minutes and seconds that TextToTime read last were below 60.
inline bool gTimeTextValid = true;

bool IsDigitCharacter(char character);

// Takes every digit, wherever it stands, and each minus turns the sign: "1-2" is -12.
int32_t TextToLong(std::string_view text);
double TextToReal(std::string_view text);

// Formats are stored as numbers, and those not named here behave like a neighbour.
enum class DateFormat : int {
  kNumeric = 0,
  kShort = 1,
  kLong = 2,
  kAbbreviated = 3,
  kNumericPadded = 4,
  kAbbreviatedNoWeekday = 5,
  kLongNoWeekday = 6,
  kNumericFullYear = 7,
  kNumericFullYearPadded = 15,
};
Str80 DateToText(DateRecord date, DateFormat format = DateFormat::kNumeric);
// Day and month are not checked against the calendar: IsValidDate does that.
DateRecord TextToDate(std::string_view text);

enum class TimeFormat : int {
  kDefault = 0,
  kHourMinuteSecond = 1,
  kHourMinute = 2,
  kWordsWithSeconds = 3,
  kWords = 4,
  kTwelveHour = 5,
};
Str80 TimeToText(int32_t seconds, TimeFormat format = TimeFormat::kDefault);
int32_t TextToTime(std::string_view text);

Str80 BooleanToText(bool value);
bool TextToBoolean(std::string_view text);

}  // namespace zq
