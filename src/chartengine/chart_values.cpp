/*
 * Holds the value side of a chart: it creates typed data arrays, writes and reads their elements,
 * and does the day number arithmetic for date axes. An array keeps its elements in reals, texts or
 * packed raw bytes depending on its kind, and NewChartDataArray, SetChartDataItem and the readers
 * must agree on that choice and on the element sizes. Reading gives either a plain double for
 * plotting or a typed HostFieldValue for text. An index outside the array yields a neutral value
 * or false.
 */
#include "chartengine/chart_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>

namespace zq {
namespace {

constexpr int32_t kDaysInFourYears = 4 * 365 + 1;
constexpr int32_t kLastYear = 32767;
constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The calendar has a leap year every fourth year without exception, so 1900 has 366 days here. The
// fixed block of 1461 days depends on it.
bool IsLeapYear(int32_t year) { return year % 4 == 0; }
int32_t DaysInYear(int32_t year) { return IsLeapYear(year) ? 366 : 365; }
int32_t DaysInMonth(int32_t month, int32_t year) {
  return month == 2 && IsLeapYear(year) ? 29 : kMonthDays[month - 1];
}
// Counts from the start of year 0, itself a leap year: before year 6 lie 1461 + 366 + 365 = 2192
// days.
int32_t DaysBeforeYear(int32_t year) {
  return year / 4 * kDaysInFourYears + (year % 4 == 0 ? 0 : 366 + (year % 4 - 1) * 365);
}

}  // namespace

// A part below 1 gives day number 1. Larger months carry into the year: month 25 of 2000 becomes
// month 1 of 2002.
int32_t DateToChartDayNumber(int32_t day, int32_t month, int32_t year) {
  if (day < 1 || month < 1 || year < 1) return 1;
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
  // The remainder is zero-based: day number 367 leaves 366, which uses up leap year 0 and ends on
  // the first day of year 1.
  int32_t left = std::min(dayNumber, kLastChartDayNumber) - 1;
  date.year = left / kDaysInFourYears * 4;
  left %= kDaysInFourYears;
  while (left >= DaysInYear(date.year)) left -= DaysInYear(date.year++);
  while (left >= DaysInMonth(date.month, date.year)) left -= DaysInMonth(date.month++, date.year);
  date.day = left + 1;
  return date;
}

// A count below 1 leaves the number as it is, and a unit other than days, weeks or months steps by
// years.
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
    // Counting months from 0 makes the carry a plain division: December plus 2 gives 11 + 2 = 13,
    // one year on and month 2.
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
  // Holding the year at kLastYear can put the new date before the old one; a forward step then
  // stays where it was.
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
    // Leaves 1 to 12 months to take off, so the borrow below is needed at most once: 14 months is
    // one year and 2 months.
    years = (int64_t{count} - 1) / 12;
    months = (int64_t{count} - 1) % 12 + 1;
  }
  int64_t month = date.month - months;
  if (month < 1) {
    month += 12;
    ++years;
  }
  const int64_t year = date.year - years;
  // Steps that would reach year 0 or earlier stop at day number 1.
  if (year < 1) return 1;
  return DateToChartDayNumber(date.day, int32_t(month), int32_t(year));
}

// Kinds other than real, date, integer and long integer read as 0, as do elements that are
// missing. With logarithmic set, positive values come back as their base 10 logarithm and the rest
// as 0.
double GetChartDataValue(bool logarithmic, int32_t index, const ChartDataArray& array) {
  double value = 0;
  const auto element = [&](size_t size) -> const uint8_t* {
    const size_t at = size_t(index) * size;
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
        // Copied bytewise because packed elements need not be aligned for int16_t; the parts lie
        // in the order day, month, year.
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
  return value > 0 ? std::log10(value) : 0;
}

// The usable count is the smaller of the declared count and what the storage holds: a date array
// declaring 10 elements with 13 raw bytes has 2. A negative count gives 0.
int32_t ChartElementCount(const ChartDataArray& array) {
  size_t held = 0;
  switch (array.kind) {
    case kValueReal: held = array.reals.size(); break;
    case kValueText: held = array.texts.size(); break;
    default: {
      // Kinds without a fixed size here use the array's own element size, at least 1 so that the
      // division can't be by zero.
      const size_t size = array.kind == kValueDate      ? 6
                          : array.kind == kValueInteger ? 2
                          : array.kind == kValueLongint
                              ? 4
                              : size_t(std::max<int16_t>(array.elementSize, 1));
      held = array.raw.size() / size;
    }
  }
  return int32_t(std::clamp<int64_t>(std::min<int64_t>(array.count, int64_t(held)), 0, INT32_MAX));
}

double SumChartSeriesValues(const ChartRecord& chart, int32_t category) {
  const bool logarithmic = chart.scaleKind == 1;
  double sum = 0;
  for (const ChartSeries& series : chart.series) {
    const double value = GetChartDataValue(logarithmic, category, series.values);
    // Magnitudes are added, so negative values enlarge the total instead of cancelling others. On
    // a logarithmic scale the logarithms are summed, and a value that is not finite is left out.
    if (std::isfinite(value)) sum += std::fabs(value);
  }
  return sum;
}

// Keeps the element's type, unlike GetChartDataValue. A default HostFieldValue comes back when the
// index, the storage or the kind offers nothing.
HostFieldValue ChartElementValue(const ChartDataArray& array, int32_t index) {
  HostFieldValue value;
  if (index < 0 || index >= array.count) return value;
  const size_t at = size_t(index);
  // The element size follows from the type of the variable passed in, so that type must match the
  // array's kind; false leaves the variable unset.
  const auto raw = [&](auto& number) {
    const size_t size = sizeof number, offset = at * size;
    if (offset + size > array.raw.size()) return false;
    std::memcpy(&number, array.raw.data() + offset, size);
    return true;
  };
  switch (array.kind) {
    case kValueReal:
      if (at < array.reals.size()) value = {HostFieldType::kReal, array.reals[at]};
      break;
    case kValueAlpha:
      // Each element a length-prefixed text in its fixed room.
      if (const size_t size = size_t(std::max<int16_t>(array.elementSize, 0));
          size > 0 && (at + 1) * size <= array.raw.size()) {
        const uint8_t* element = array.raw.data() + at * size;
        // The stored length can't lead past the element's room: with 21 bytes an element, a length
        // byte of 30 is read as 20.
        const size_t length = std::min<size_t>(element[0], size - 1);
        value = {HostFieldType::kAlpha,
                 Str255(std::string_view(reinterpret_cast<const char*>(element + 1), length))};
      }
      break;
    case kValueText:
      if (at < array.texts.size() && array.texts[at]) {
        const Bytes& bytes = *array.texts[at];
        value = {HostFieldType::kAlpha, Str255(AsText(bytes))};  // cut at 255, as labels are
      }
      break;
    case kValueDate:
      if (int16_t parts[3]; raw(parts))
        value = {HostFieldType::kDate, HostDate{parts[0], parts[1], parts[2]}};
      break;
    case kValueInteger:
      if (int16_t number; raw(number)) value = {HostFieldType::kInteger, number};
      break;
    case kValueLongint:
      if (int32_t number; raw(number)) value = {HostFieldType::kLongint, number};
      break;
    case kValueTime:
      if (int32_t seconds; raw(seconds)) value = {HostFieldType::kTime, seconds};
      break;
    case kValueBoolean:
      if (uint8_t flag; raw(flag)) value = {HostFieldType::kBoolean, flag != 0};
      break;
    default: break;
  }
  return value;
}

// An alpha width includes the length byte, so 256 is the largest: 1 + 255 characters. Unknown
// kinds and widths out of range give 0.
int16_t ChartElementSize(int16_t kind, int16_t alphaWidth) {
  switch (kind) {
    case kValueAlpha: return alphaWidth >= 1 && alphaWidth <= 256 ? alphaWidth : 0;
    case kValueReal: return sizeof(double);
    case kValueText:
    case kValueDate: return 6;
    case kValueBoolean: return 1;
    case kValueInteger: return 2;
    case kValueLongint:
    case kValueTime: return 4;
    default: return 0;
  }
}

// One of the three stores is filled, chosen by kind. When the element size is 0, raw stays empty,
// so ChartElementCount gives 0 and SetChartDataItem refuses each index.
ChartDataArray NewChartDataArray(int16_t kind, int32_t count, int16_t alphaWidth) {
  ChartDataArray array{.kind = kind, .elementSize = ChartElementSize(kind, alphaWidth),
                       .count = std::max(count, 0)};
  const size_t n = size_t(array.count);
  if (kind == kValueReal)
    array.reals.assign(n, 0.0);
  else if (kind == kValueText)
    array.texts.assign(n, std::nullopt);
  else
    array.raw.assign(n * size_t(array.elementSize), 0);
  return array;
}

namespace {

// Numbers and booleans convert; text and dates give no result, which makes SetChartDataItem refuse
// them for numeric kinds.
std::optional<double> NumberOf(const HostFieldValue& value) {
  if (const auto* real = std::get_if<double>(&value.value)) return *real;
  if (const auto* number = std::get_if<int16_t>(&value.value)) return *number;
  if (const auto* number = std::get_if<int32_t>(&value.value)) return *number;
  if (const auto* flag = std::get_if<bool>(&value.value)) return *flag ? 1.0 : 0.0;
  return std::nullopt;
}

// The view owns no characters, so the value must outlive it. A value that is neither a Str255 nor
// a filled handle gives an empty view.
std::string_view TextOf(const HostFieldValue& value) {
  if (const auto* text = std::get_if<Str255>(&value.value)) return text->View();
  if (const auto* handle = std::get_if<RawHandle>(&value.value); handle && *handle)
    return {reinterpret_cast<const char*>(handle->Data()), size_t(handle->Size())};
  return {};
}

template <class T>
T SaturatedNumber(double value) {
  // NaN has to go first, since clamping would let it through to an undefined conversion. Other
  // values are cut towards zero and limited: for int16_t, 2.9 gives 2 and 40000 gives 32767.
  if (std::isnan(value)) return 0;
  return T(std::clamp(std::trunc(value), double(std::numeric_limits<T>::min()),
                      double(std::numeric_limits<T>::max())));
}

}  // namespace

// Stores the value converted to the array's kind, returning false and changing nothing if it can't
// be converted or has no room. The check against ChartElementCount also covers the direct indexing
// of reals and texts below.
bool SetChartDataItem(ChartDataArray& array, int32_t index, const HostFieldValue& value) {
  if (index < 0 || index >= ChartElementCount(array)) return false;
  const size_t at = size_t(index);
  const auto store = [&](const auto& element) {
    const size_t size = sizeof element;
    if ((at + 1) * size > array.raw.size()) return false;
    std::memcpy(array.raw.data() + at * size, &element, size);
    return true;
  };
  switch (array.kind) {
    case kValueReal:
      if (const auto number = NumberOf(value)) return array.reals[at] = *number, true;
      return false;
    case kValueInteger:
      if (const auto number = NumberOf(value)) return store(SaturatedNumber<int16_t>(*number));
      return false;
    case kValueLongint:
    case kValueTime:
      if (const auto number = NumberOf(value)) return store(SaturatedNumber<int32_t>(*number));
      return false;
    case kValueBoolean:
      if (const auto number = NumberOf(value)) return store(uint8_t(*number != 0));
      return false;
    case kValueDate:
      // Written in the order day, month, year, three 16-bit parts, which is how the readers unpack
      // it.
      if (const auto* date = std::get_if<HostDate>(&value.value))
        return store(std::array<int16_t, 3>{date->day, date->month, date->year});
      return false;
    case kValueText: {
      const std::string_view text = TextOf(value);
      // A value without text is accepted too and stores an empty text.
      array.texts[at] = Bytes(text.begin(), text.end());
      return true;
    }
    case kValueAlpha: {
      const size_t room = size_t(std::max<int16_t>(array.elementSize, 1));
      if ((at + 1) * room > array.raw.size()) return false;
      // One byte of the room is kept for the length, and 255 is the most that byte can express.
      const std::string_view text = TextOf(value).substr(0, std::min<size_t>(room - 1, 255));
      uint8_t* element = array.raw.data() + at * room;
      // Clearing the whole room first leaves no remains of a longer earlier text behind the new
      // one.
      std::fill(element, element + room, 0);
      element[0] = uint8_t(text.size());
      std::memcpy(element + 1, text.data(), text.size());
      return true;
    }
    default: return false;
  }
}

// Replaces whatever the three arguments held with a small sample of three series over three
// categories.
void BuildDefaultChartData(std::vector<ChartSeries>& series, ChartDataArray& categories,
                           ChartDataArray& names) {
  constexpr int kCount = 3;
  constexpr std::array<std::array<int16_t, kCount>, kCount> kValues{
      {{50, 15, 10}, {60, 25, 20}, {70, 35, 30}}};
  const auto integers = [](std::span<const int16_t> values) {
    ChartDataArray array = NewChartDataArray(kValueInteger, int32_t(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
      SetChartDataItem(array, int32_t(i), {HostFieldType::kInteger, values[i]});
    return array;
  };
  constexpr std::array<int16_t, kCount> kNumbers{1, 2, 3};
  series.clear();
  // Each inner row becomes one series across the categories: the first series has 50, 15 and 10 in
  // categories 1, 2 and 3.
  for (const auto& values : kValues) series.push_back({.values = integers(values)});
  categories = integers(kNumbers);
  names = integers(kNumbers);
}

}  // namespace zq
