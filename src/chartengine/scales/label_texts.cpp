/*
 * Turns chart values into the text that data labels, value tips and axis labels show, and reads
 * format names and typed dates back. Labels and tips share one path: the series is looked up, its
 * element is formatted with a `ValueFormat`, and a percentage is appended to what stands there
 * already. Axis values take another: `AxisLabelValue` pairs a scale position with its field kind,
 * the form in which `FormatValueByKind` writes a value. The only state from outside the arguments
 * is the module's settings, such as the date order.
 */
#include "chartengine/scales/label_texts.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "chart/module/chart_globals.h"
#include "chart/text/chart_value_text.h"
#include "chart/text/number_text.h"
#include "chartengine/chart_values.h"
#include "chartengine/scales/value_scale.h"
#include "platform/resources/resources.h"
#include "platform/system/calendar.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

constexpr char kReturn = 13;
constexpr int kPercentDecimals = 2;
constexpr int kRealDecimals = 6;
// In bytes; the limit for format texts, value tips and text fields.
constexpr size_t kLongestValueText = 255;
// The largest int16_t, so that the parts of a date narrow to 16 bits without loss.
constexpr int32_t kLargestDatePart = 32767;
constexpr int16_t kCenturyOfShortYears = 1900;

// Without the module's globals the order is 0, month first.
int16_t DateOrderSetting() { return gChart ? gChart->dateOrder : 0; }

// The number with `decimals` decimals and the module's separator, less its trailing zeros and a
// separator that nothing follows. Values that are no numbers are written as 0.
std::string DecimalText(double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  std::string text = FormatNumberText(value, decimals);
  TrimDecimalZeros(text);
  // A small negative value can round to nothing and keep its sign: "-0.00" is trimmed to "-0",
  // which becomes "0".
  return text == "-0" ? "0" : text;
}

}  // namespace

// Answers the name's place in the list, counted from 1, so that 0 can mean no match. Empty names
// are passed over, and the first match wins.
int FindValueFormatIndex(ChartArea&, std::string_view text) {
  if (text.empty()) return 0;
  for (int item = 1; item <= kValueFormatNameCount; ++item) {
    const Str255 name = TbxGetIndString(kValueFormatNames, item);
    if (!name.View().empty() && TbxCompareTextEqual(name.View(), text)) return item;
  }
  return 0;
}

// A listed date or time name sets its format number, counted from 1 within its group. The text
// itself is kept in either case, so a format that is not in the list survives as written. Empty
// text gives the default format.
void ParseValueFormat(ChartArea& area, std::string_view text, ValueFormat& format) {
  format = ValueFormat();
  if (text.empty()) return;
  const int item = FindValueFormatIndex(area, text);
  // The time names are tested first because their items also satisfy the date test below.
  if (item >= kFirstTimeFormatName)
    format.timeFormat = uint8_t(item - kFirstTimeFormatName + 1);
  else if (item >= kFirstDateFormatName)
    format.dateFormat = uint8_t(item - kFirstDateFormatName + 1);
  format.text = std::string(text.substr(0, kLongestValueText));
}

void GetValueFormatText(const ValueFormat& format, std::string& text) {
  text = format.text.value_or(std::string());
}

// Appends to `text` and leaves what it holds. A value of 1 in a total of 4 gives "25%", or "
// (25%)" in parentheses. A total that is zero, negative or not a number gives "0%", which avoids
// the division.
Error AppendPercentText(ChartArea&, bool leadingReturn, bool inParentheses, double value,
                        double total, std::string& text) {
  const std::string digits = total > 0 ? DecimalText(value / total * 100, kPercentDecimals) : "0";
  if (leadingReturn) text += kReturn;
  if (inParentheses) text += " (";
  text += digits;
  text += '%';
  if (inParentheses) text += ')';
  return kNoErr;
}

// Takes exactly three groups of digits parted by slashes; a space, a sign or an empty group fails,
// and the outputs are then untouched. True says nothing about the calendar: day and month are not
// compared with their ranges.
bool ParseDateText(ChartArea&, std::string_view text, int16_t& day, int16_t& month, int16_t& year) {
  std::array<int32_t, 3> parts{};
  std::array<size_t, 3> widths{};
  size_t part = 0;
  for (const char c : text) {
    if (c == '/') {
      // The third slash fails here, before `part` could index past the arrays.
      if (widths[part] == 0 || ++part == parts.size()) return false;
    } else if (c >= '0' && c <= '9') {
      parts[part] = parts[part] * 10 + (c - '0');
      ++widths[part];
      // Tested after each digit, so the product above stays far below the 32-bit limit however
      // long the input is.
      if (parts[part] > kLargestDatePart) return false;
    } else {
      return false;
    }
  }
  if (part != 2 || widths[2] == 0) return false;
  // Where day, month and year stand, for each date order.
  struct Places {
    int day, month, year;
  };
  constexpr std::array<Places, 6> kOrders{{
      {1, 0, 2},
      {0, 1, 2},
      {2, 1, 0},
      {2, 0, 1},
      {0, 2, 1},
      {1, 2, 0},
  }};
  // An order outside 0 to 5 counts as 0, where "3/14/99" is day 14, month 3.
  const int16_t order = DateOrderSetting();
  const Places places = kOrders[order >= 0 && order < 6 ? size_t(order) : 0];
  day = int16_t(parts[size_t(places.day)]);
  month = int16_t(parts[size_t(places.month)]);
  year = int16_t(parts[size_t(places.year)]);
  // The count of digits matters as well as the value: "99" becomes 1999, but "0099" stays the year
  // 99.
  if (year < 100 && widths[size_t(places.year)] <= 2) year = int16_t(year + kCenturyOfShortYears);
  return true;
}

// What a data label shows.
enum DataLabelContent : uint8_t {
  kLabelValue = 0,
  kLabelPercent = 1,
  kLabelCategory = 2,
  kLabelValueAndPercent = 3,
  kLabelCategoryAndPercent = 4,
};
// Bits that add up: 5 shows the category and the value.
enum ValueTipContents : uint8_t { kTipCategory = 1, kTipSeries = 2, kTipValue = 4 };
enum ValueTipDisplay : uint8_t { kTipPlainValue = 0, kTipPercent = 1, kTipValueAndPercent = 2 };

namespace {

// Counts series from 0. The pointer leads into the chart's own vector, so it holds only while the
// series are not added to or removed.
const ChartDataArray* SeriesValues(const ChartRecord& chart, int32_t series) {
  if (series < 0 || size_t(series) >= chart.series.size()) return nullptr;
  return &chart.series[size_t(series)].values;
}

// Nothing comes back only for a missing array; the index is passed on as it is.
std::optional<std::string> FormattedElement(const ValueFormat& format, const ChartDataArray* array,
                                            int32_t index) {
  if (!array) return std::nullopt;
  return FormatChartValue(format, ChartElementValue(*array, index));
}

double PercentValue(const ChartRecord& chart, const ChartDataArray* values, int32_t category) {
  return values ? GetChartDataValue(chart.scaleKind == 1, category, *values) : 0;
}

}  // namespace

// No result means no label: the chart is not 2D, the content is unknown, or a value is wanted from
// a series that does not exist. A category label does not need the series; its percentage is then
// 0.
std::optional<std::string> BuildDataLabelText(ChartArea& area, int32_t category, int32_t series,
                                              const ChartRecord& chart) {
  const auto* part = std::get_if<Chart2DPart>(&chart.part);
  if (!part) return std::nullopt;
  const DataLabelSettings& settings = part->dataLabels;
  const ChartDataArray* values = SeriesValues(chart, series);
  std::optional<std::string> text;
  switch (settings.content) {
    case kLabelValue:
    case kLabelValueAndPercent: text = FormattedElement(settings.format, values, category); break;
    case kLabelCategory:
    case kLabelCategoryAndPercent:
      text = FormattedElement(settings.format, &chart.categories, category);
      break;
    // An empty string, not an absent one, so that the percentage below has something to be
    // appended to.
    case kLabelPercent: text = std::string(); break;
    default: return std::nullopt;
  }
  if (!text) return std::nullopt;
  if (settings.content == kLabelPercent || settings.content == kLabelValueAndPercent ||
      settings.content == kLabelCategoryAndPercent) {
    const bool plain = settings.content == kLabelPercent;
    // Beside a value or category, the percentage goes on a new line for orientation 0 and follows
    // on the same line otherwise: "5 (25%)".
    const bool horizontal = settings.orientation == 0;
    if (AppendPercentText(area, horizontal && !plain, !plain, PercentValue(chart, values, category),
                          SumChartSeriesValues(chart, category), *text) != kNoErr)
      return std::nullopt;
  }
  return text;
}

// Builds "category / series : value" from the parts asked for; a separator is written only when
// text precedes it.
void BuildValueTipText(ChartArea& area, const ChartRecord& chart, const ValueTipBlock& tips,
                       int32_t category, int32_t series, std::string& text) {
  text.clear();
  if (tips.contents & kTipCategory)
    text += FormattedElement(ValueFormat(), &chart.categories, category).value_or("");
  if (tips.contents & kTipSeries) {
    if (!text.empty()) text += " / ";
    const LegendEntry* entry = series >= 0 && size_t(series) < chart.legend.entries.size()
                                   ? &chart.legend.entries[size_t(series)]
                                   : nullptr;
    // The legend entry's own text goes before the series name from the data.
    if (entry && entry->text)
      text += AsText(*entry->text);
    else
      text += FormattedElement(ValueFormat(), &chart.seriesNames, series).value_or("");
  }
  if (tips.contents & kTipValue) {
    if (!text.empty()) text += " : ";
    const ChartDataArray* values = SeriesValues(chart, series);
    if (tips.display != kTipPercent)
      text += FormattedElement(tips.valueFormat, values, category).value_or("");
    if (tips.display == kTipPercent || tips.display == kTipValueAndPercent)
      IgnoreError(AppendPercentText(area, false, tips.display == kTipValueAndPercent,
                                    PercentValue(chart, values, category),
                                    SumChartSeriesValues(chart, category), text));
  }
  if (text.size() > kLongestValueText) text.resize(kLongestValueText);
}

// `text` changes only when the value holds the type that belongs to `kind`; on a mismatch or
// another kind it keeps its former content, so the caller should set it beforehand.
void FormatValueByKind(ChartArea&, HostFieldType kind, const HostFieldValue& value,
                       std::string& text) {
  switch (kind) {
    case HostFieldType::kAlpha:
      if (const auto* alpha = std::get_if<Str255>(&value.value)) text = alpha->ToString();
      break;
    case HostFieldType::kReal:
      if (const auto* real = std::get_if<double>(&value.value))
        text = DecimalText(*real, kRealDecimals);
      break;
    case HostFieldType::kText:
      if (const auto* handle = std::get_if<RawHandle>(&value.value)) {
        const auto bytes = handle->Span();
        text.assign(reinterpret_cast<const char*>(bytes.data()),
                    std::min(bytes.size(), kLongestValueText));
      }
      break;
    case HostFieldType::kDate:
      if (const auto* date = std::get_if<HostDate>(&value.value)) {
        const DateTimeRecord record{.year = date->year, .month = date->month, .day = date->day};
        text = TbxIUDateString(TbxDateToSeconds(record), DateStyle::kShort, false);
      }
      break;
    case HostFieldType::kBoolean:
      if (const auto* flag = std::get_if<bool>(&value.value)) text = *flag ? "TRUE" : "FALSE";
      break;
    case HostFieldType::kInteger:
      if (const auto* number = std::get_if<int16_t>(&value.value)) text = std::to_string(*number);
      break;
    case HostFieldType::kLongint:
      if (const auto* number = std::get_if<int32_t>(&value.value)) text = std::to_string(*number);
      break;
    default: break;
  }
}

// Positions on a logarithmic scale are exponents: 3 is labelled as 1000. The kind matches the type
// stored with it, as `FormatValueByKind` requires.
HostFieldValue AxisLabelValue(uint8_t scaleKind, double value) {
  switch (scaleKind) {
    case kScaleLogarithmic: return {HostFieldType::kReal, std::pow(10.0, value)};
    case kScaleDate: {
      const ChartDate date = ChartValueToDate(value);
      return {HostFieldType::kDate,
              HostDate{int16_t(date.day), int16_t(date.month), int16_t(date.year)}};
    }
    default: return {HostFieldType::kReal, value};
  }
}

}  // namespace zq
