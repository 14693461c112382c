#include "chartengine/scales/label_texts.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "chart/module/chart_globals.h"
#include "platform/resources/resources.h"
#include "platform/system/calendar.h"
#include "platform/text/text_services.h"

namespace zq {
namespace {

constexpr char kReturn = 13;
constexpr int kPercentDecimals = 2;
constexpr int kRealDecimals = 6;
constexpr size_t kLongestValueText = 255;
constexpr int32_t kLargestDatePart = 32767;
constexpr int16_t kCenturyOfShortYears = 1900;

char DecimalSeparator() { return gChart ? char(gChart->decimalChar) : '.'; }
int16_t DateOrderSetting() { return gChart ? gChart->dateOrder : 0; }

// The number with `decimals` decimals and the module's separator, less its trailing zeros and a
// separator that nothing follows. Values that are no numbers are written as 0.
std::string DecimalText(double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  std::array<char, 400> buffer{};
  const int length = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
  std::string text(buffer.data(), size_t(std::max(length, 0)));
  if (const size_t point = text.find('.'); point != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.')
      text.pop_back();
    else
      text[point] = DecimalSeparator();
  }
  return text == "-0" ? "0" : text;
}

}  // namespace

int FindValueFormatIndex(ChartArea&, std::string_view text) {
  if (text.empty()) return 0;
  for (int item = 1; item <= kValueFormatNameCount; ++item) {
    const Str255 name = TbxGetIndString(kValueFormatNames, item);
    if (!name.View().empty() && TbxCompareTextEqual(name.View(), text)) return item;
  }
  return 0;
}

void ParseValueFormat(ChartArea& area, std::string_view text, ValueFormat& format) {
  format = ValueFormat();
  if (text.empty()) return;
  const int item = FindValueFormatIndex(area, text);
  if (item >= kFirstTimeFormatName)
    format.timeFormat = uint8_t(item - kFirstTimeFormatName + 1);
  else if (item >= kFirstDateFormatName)
    format.dateFormat = uint8_t(item - kFirstDateFormatName + 1);
  format.text = std::string(text.substr(0, kLongestValueText));
}

void GetValueFormatText(const ValueFormat& format, std::string& text) {
  text = format.text.value_or(std::string());
}

int16_t AppendPercentText(ChartArea&, bool leadingReturn, bool inParentheses, double value,
                          double total, std::string& text) {
  const std::string digits = total > 0 ? DecimalText(value / total * 100, kPercentDecimals) : "0";
  if (leadingReturn) text += kReturn;
  if (inParentheses) text += " (";
  text += digits;
  text += '%';
  if (inParentheses) text += ')';
  return 0;
}

bool ParseDateText(ChartArea&, std::string_view text, int16_t& day, int16_t& month, int16_t& year) {
  std::array<int32_t, 3> parts{};
  std::array<size_t, 3> widths{};
  size_t part = 0;
  for (const char c : text) {
    if (c == '/') {
      if (widths[part] == 0 || ++part == parts.size()) return false;
    } else if (c >= '0' && c <= '9') {
      parts[part] = parts[part] * 10 + (c - '0');
      ++widths[part];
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
  const int16_t order = DateOrderSetting();
  const Places places = kOrders[order >= 0 && order < 6 ? size_t(order) : 0];
  day = int16_t(parts[size_t(places.day)]);
  month = int16_t(parts[size_t(places.month)]);
  year = int16_t(parts[size_t(places.year)]);
  if (year < 100 && widths[size_t(places.year)] <= 2) year = int16_t(year + kCenturyOfShortYears);
  return true;
}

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

}  // namespace zq
