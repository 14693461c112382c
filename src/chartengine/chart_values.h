#pragma once

#include <cstdint>

#include "chart/host/host_services.h"
#include "chart/objects/chart_record.h"
#include "platform/system/numerics.h"

// Chart values as numbers: the element of a data array that a scale or a renderer reads, and the
// calendar of the day numbers that date values become.
//
// Day 1 is 1 January of year 0; every year divisible by 4 is a leap year. Stored axes hold these
// day numbers, so the calendar stays as simple as that.

namespace zq {

struct ChartDate {
  int32_t day = 1, month = 1, year = 0;
  bool operator==(const ChartDate&) const = default;
};

// Step units of a date axis, as the record stores them.
enum ChartDateUnit : int16_t {
  kDateUnitDays = 2,
  kDateUnitWeeks = 3,
  kDateUnitMonths = 4,
  kDateUnitYears = 5,
};

// The largest day number: the last day of year 32767.
inline constexpr int32_t kLastChartDayNumber = 11968118;

int32_t DateToChartDayNumber(int32_t day, int32_t month, int32_t year);
ChartDate ChartDayNumberToDate(int32_t dayNumber);
// The date of a date axis's value, a day number kept as a real, which can be any real at all:
// past a long's range it saturates, and a NaN, as any day number below 1, gives no date.
inline ChartDate ChartValueToDate(double value) {
  return ChartDayNumberToDate(SaturateToInt32(value));
}
// Both saturate at the calendar's ends; counts below 1 leave the day number as it is.
int32_t AddDateStep(int32_t dayNumber, int16_t unit, int32_t count);
int32_t SubtractDateStep(int32_t dayNumber, int16_t unit, int32_t count);

// Element `index` of the array as a number: reals as stored, dates as day numbers, integers
// converted; 0 for an index outside the array or a kind without a number. With `logarithmic`,
// log10 of values above 0, and 0 for the others.
double GetChartDataValue(bool logarithmic, int32_t index, const ChartDataArray& array);

// The elements that the array really holds: its count, unless its storage is shorter.
int32_t ChartElementCount(const ChartDataArray& array);

// The sum of the magnitudes of every series at the category, read as the record's scale reads.
double SumChartSeriesValues(const ChartRecord& chart, int32_t category);

// Element `index` of the array as the host's value of its kind (none outside the array).
HostFieldValue ChartElementValue(const ChartDataArray& array, int32_t index);

// A data array of the kind with `count` zero elements; alphanumeric elements take `alphaWidth`
// bytes each, their length byte included (1 to 256).
ChartDataArray NewChartDataArray(int16_t kind, int32_t count, int16_t alphaWidth = 0);
// The width of an element of the kind in memory; 0 for a kind that charts do not hold.
int16_t ChartElementSize(int16_t kind, int16_t alphaWidth = 0);
// Stores the host's value as element `index` (from 0), converted to the array's kind: numbers
// between the number kinds (saturated), texts cut at the element's room. False outside the array
// or for a value that the kind cannot take.
bool SetChartDataItem(ChartDataArray& array, int32_t index, const HostFieldValue& value);

// The data of a chart made without any: three series of three integers (50, 15, 10; 60, 25, 20;
// 70, 35, 30), given by no field or formula, over the categories and series names 1, 2 and 3.
void BuildDefaultChartData(std::vector<ChartSeries>& series, ChartDataArray& categories,
                           ChartDataArray& names);

}  // namespace zq
