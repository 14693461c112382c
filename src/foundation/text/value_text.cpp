/*
 * Converts numbers, dates, times and booleans between their values and the text that users see and
 * type. Reading is lenient: digits are picked out of whatever surrounds them, and dates and times
 * share ReadDigitRuns, which takes any other character as a separator. PivotYear serves both
 * directions, so that a year written with two digits is read back as the same year. TextToTime
 * also reports through the global gTimeTextValid, which holds the verdict on the latest text only.
 */
#include "foundation/text/value_text.h"

#include "foundation/resources/indexed_strings.h"
#include "foundation/settings/cust_settings.h"
#include "foundation/text/string_operations.h"
#include "foundation/text/text_compare.h"
#include "platform/system/calendar.h"
#include "platform/system/numerics.h"

namespace zq {
namespace {

// The words of STR# 149, with which times and booleans are written and read back.
constexpr ResourceId kValueWords = 149;
// The values are positions in the string list, counted from 1, so their order has to follow the
// resource.
enum ValueWord {
  kHour = 1,
  kMinute,
  kSecond,
  kHours,
  kMinutes,
  kSeconds,
  kTimeSeparator,
  kMorningMarker,
  kAfternoonMarker,
  kAfternoonAsTyped,
  kTrueWord,
  kFalseWord,
};

// With this 'CUST' value, numbers are read the usual way under the double-byte script too.
constexpr int kPlainNumbersInScript = -3;
constexpr int kEpochCentury = 1900;
constexpr size_t kLongestDigitRun = 20;

bool IsPlainDigit(char character) { return character >= '0' && character <= '9'; }
Str255 Word(ValueWord word) { return GetIndexedString(kValueWords, word); }

std::string Number(int value, bool padded = true) {
  const std::string text = std::to_string(value);
  return padded && text.size() < 2 ? '0' + text : text;
}

// The first year that two digits stand for.
int PivotYear() { return gDefaultCentury ? gDefaultCentury * 100 + gPivotYear : kEpochCentury; }

// The values of the first three runs of digits, as far as there are any.
std::vector<int32_t> ReadDigitRuns(std::string_view text) {
  std::vector<int32_t> values;
  text = CutToStr80(text);
  for (auto at = text.begin(); values.size() < 3;) {
    const auto start = std::find_if(at, text.end(), IsDigitCharacter);
    if (start == text.end()) break;
    at = std::find_if_not(start, text.end(), IsDigitCharacter);
    std::string run(start, at);
    // Of a run of 25 digits the first 19 and the last one stay.
    if (run.size() > kLongestDigitRun)
      run.erase(kLongestDigitRun - 1, run.size() - kLongestDigitRun);
    values.push_back(TextToLong(run));
  }
  return values;
}

Str80 NumericDate(DateRecord date, bool fullYear) {
  // With a pivot year of 1930, the years 1931 to 2029 are written with two digits. 1930 itself and
  // everything outside that span get the full year.
  fullYear = fullYear || date.year <= PivotYear() || date.year >= PivotYear() + 100;
  const std::string year = fullYear ? std::to_string(date.year) : Number(date.year % 100);
  return JoinDateParts(Number(date.day), Number(date.month), year);
}

Str255 Amount(int value, ValueWord singular, ValueWord plural) {
  // 0 takes the singular word, just as 1 does.
  return PStrConcat(std::to_string(value), Word(value < 2 ? singular : plural));
}

}  // namespace

bool IsDigitCharacter(char character) {
  // Besides '0' to '9', the nine characters after each listed zero count, and that zero itself. A
  // character below the zero wraps to a large unsigned value and fails the test; an entry of 0 is
  // an empty slot.
  return IsPlainDigit(character) || std::ranges::any_of(gDigitZeros, [&](uint8_t zero) {
           return zero != 0 && uint8_t(character - zero) <= 9;
         });
}

int32_t TextToLong(std::string_view text) {
  if (gScriptSystemActive) return TbxStringToNum(CutToStr80(text));
  // Unsigned arithmetic makes a number that is too large wrap around instead of overflowing:
  // "4294967297" gives 1.
  uint32_t value = 0;
  bool negative = false;
  for (const char character : CutToStr80(text)) {
    if (IsPlainDigit(character)) value = value * 10 + (character - '0');
    // Each minus turns the sign, wherever it stands: "5-" is -5 and "--5" is 5. Other characters
    // are skipped, so "1 234" is 1234.
    if (character == '-') negative = !negative;
  }
  return int32_t(negative ? 0 - value : value);
}

double TextToReal(std::string_view text) {
  text = CutToStr80(text);
  const bool byScript = gScriptSystemActive && gCust.scriptNumberMode != kPlainNumbersInScript;
  // Under the script a text that already reads as a number goes through whole; only the others are
  // filtered below.
  if (byScript && TbxIsNumberPrefix(text)) return TbxStr2Num(text);

  std::string number;
  for (const char character : text) {
    // With ',' as the separator, "1.234,5" becomes "1234.5": the point is dropped as grouping and
    // the comma takes its role. Under the script the separator stays as it is.
    if (character == gDecimalSeparator) {
      number += byScript ? character : '.';
    } else if (IsPlainDigit(character) || character == '-' || UpperCaseChar(character) == 'E') {
      number += character;
    }
  }
  // Outside the script, remains that do not start a number give 0.
  return byScript || TbxIsNumberPrefix(number) ? TbxStr2Num(number) : 0;
}

Str80 DateToText(DateRecord date, DateFormat format) {
  // Month and year both 0 mark the empty date. It is written as zeros in every format, and
  // TextToDate turns those back into an empty date.
  if (date.month == 0 && date.year == 0) return JoinDateParts("00", "00", "00");
  const DateSeconds seconds = TbxDateToSeconds({date.year, date.month, date.day});
  // With short dates only the low 32 bits of the seconds reach the calendar. The formats that pass
  // false as the last argument get the full value.
  const DateSeconds inCalendar = gCust.usesShortDates ? uint32_t(seconds) : seconds;
  switch (format) {
    case DateFormat::kNumeric:
    case DateFormat::kNumericPadded: return NumericDate(date, false);
    case DateFormat::kNumericFullYear:
    case DateFormat::kNumericFullYearPadded: return NumericDate(date, true);
    case DateFormat::kLong: return TbxIUDateString(inCalendar, DateStyle::kLong);
    case DateFormat::kAbbreviated: return TbxIUDateString(inCalendar, DateStyle::kAbbreviated);
    case DateFormat::kAbbreviatedNoWeekday:
      return TbxIUDateString(seconds, DateStyle::kAbbreviated, false);
    default:
      // Formats without a case of their own are told apart by their place in the enum, so
      // reordering DateFormat changes what they produce.
      return format < DateFormat::kLong ? TbxIUDateString(inCalendar, DateStyle::kShort)
                                        : TbxIUDateString(seconds, DateStyle::kLong, false);
  }
}

DateRecord TextToDate(std::string_view text) {
  const std::vector<int32_t> runs = ReadDigitRuns(text);
  if (runs.size() < 3) return {};
  // The letter's place in the part order is also the index of its run: with "dmy", "12.3.2024"
  // gives day 12, month 3 and year 2024.
  const auto part = [&](char letter) { return int16_t(runs[DatePartOrder().find(letter)]); };
  DateRecord date{part('d'), part('m'), part('y')};
  if (date.day < 1 || date.month < 1 || date.year < 0) return {};
  if (date.year < 100) {
    // The year is put into the pivot's century, and a century later if that falls before the
    // pivot. With 1930, 45 becomes 1945 and 12 becomes 2012.
    const int year = PivotYear() / 100 * 100 + date.year;
    date.year = int16_t(year < PivotYear() ? year + 100 : year);
  }
  return date;
}

Str80 TimeToText(int32_t time, TimeFormat format) {
  // The time counts seconds, so 3661 is one hour, one minute and one second.
  const int hours = time / 3600;
  const int minutes = time % 3600 / 60;
  const int seconds = time % 60;
  const Str255 separator = Word(kTimeSeparator);
  const auto hoursInWords = [&] { return hours > 0 ? Amount(hours, kHour, kHours) : Str255(); };
  switch (format) {
    case TimeFormat::kHourMinute: return PStrConcat(Number(hours), separator, Number(minutes));
    case TimeFormat::kWordsWithSeconds:
      return PStrConcat(hoursInWords(), minutes > 0 ? Amount(minutes, kMinute, kMinutes) : Str255(),
                        Amount(seconds, kSecond, kSeconds));
    case TimeFormat::kWords: return PStrConcat(hoursInWords(), Amount(minutes, kMinute, kMinutes));
    case TimeFormat::kTwelveHour:
      // Hours 0 and 12 both show as 12, and the marker tells them apart. 13:05 shows hour 1 with
      // the afternoon marker.
      return PStrConcat(Number(hours % 12 == 0 ? 12 : hours % 12, false), separator,
                        Number(minutes), Word(hours % 24 < 12 ? kMorningMarker : kAfternoonMarker));
    default:
      // The formats before kWordsWithSeconds in the enum pad the hours, minutes and seconds to two
      // digits, so this too depends on the order of TimeFormat.
      const bool padded = format < TimeFormat::kWordsWithSeconds;
      return PStrConcat(Number(hours, padded), separator, Number(minutes, padded), separator,
                        Number(seconds, padded));
  }
}

int32_t TextToTime(std::string_view text) {
  text = CutToStr80(text);
  const Str255 marker = Word(kAfternoonAsTyped);
  // PStrPos finds an empty pattern at 1, so without the check for an empty marker every time would
  // be an afternoon one.
  const bool afternoon = FindCharInText('p', text) || (!marker.empty() && PStrPos(marker, text));
  const bool morning = FindCharInText('a', text) || FindCharInText('A', text);

  std::vector<int32_t> runs = ReadDigitRuns(text);
  // Missing parts become 0, so "7" is seven o'clock, or 25200 seconds.
  runs.resize(3);
  int64_t hours = runs[0];
  // 12 in the morning is hour 0, while 12 in the afternoon stays 12 because only smaller hours are
  // moved on.
  if (hours == 12 && morning) hours = 0;
  if (hours < 12 && afternoon) hours += 12;
  // Only minutes and seconds are judged, and a result is returned even when they fail, so the
  // caller has to look at this flag.
  gTimeTextValid = runs[1] < 60 && runs[2] < 60;
  return int32_t((hours * 60 + runs[1]) * 60 + runs[2]);
}

Str80 BooleanToText(bool value) { return Str80(Word(value ? kTrueWord : kFalseWord)); }

bool TextToBoolean(std::string_view text) {
  // The word for true serves as the pattern; a text that does not match it reads as false, whether
  // or not it is the word for false.
  return EqualTextByLanguage(text, BooleanToText(true)) == TextOrder::kEqual;
}

}  // namespace zq
