#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chart/host/host_services.h"
#include "chart/objects/chart_record.h"

// The texts of values on a chart: the formats that labels name, percentages, typed dates and the
// text of one value of a host field.

namespace zq {

struct ChartArea;

// The host's list of value format names: items 19 to 24 name the date formats 1 to 6, items 25
// to 29 the time formats 1 to 5.
inline constexpr int16_t kValueFormatNames = 14511;
inline constexpr int kValueFormatNameCount = 29;
inline constexpr int kFirstDateFormatName = 19;
inline constexpr int kFirstTimeFormatName = 25;

// The item of the host's list that the text names, 1 to 29, or 0.
int FindValueFormatIndex(ChartArea& area, std::string_view text);
// The format kinds that the text names (both 0 for any other text), keeping the text.
void ParseValueFormat(ChartArea& area, std::string_view text, ValueFormat& format);
void GetValueFormatText(const ValueFormat& format, std::string& text);

// Appends the value's percentage of the total ("0" unless the total is above 0), with at most
// two decimals: after a return when `leadingReturn`, and as " (12.5%)" when `inParentheses`.
[[nodiscard]] Error AppendPercentText(ChartArea& area, bool leadingReturn, bool inParentheses,
                                      double value, double total, std::string& text);

// Digits and exactly two "/", in the module's date order; a year of at most two digits below 100
// is of the 1900s. False for any other text, and for a part beyond 32767.
bool ParseDateText(ChartArea& area, std::string_view text, int16_t& day, int16_t& month,
                   int16_t& year);

// The text of the data label of a 2D chart's value; none when the host could format nothing.
std::optional<std::string> BuildDataLabelText(ChartArea& area, int32_t category, int32_t series,
                                              const ChartRecord& chart);

// The value tip's text for the value under the mouse: category, series name and value as the
// tip block asks, at most 255 characters.
void BuildValueTipText(ChartArea& area, const ChartRecord& chart, const ValueTipBlock& tips,
                       int32_t category, int32_t series, std::string& text);

// What an axis label shows for a value of its scale: ten to its power on a logarithmic scale,
// the date that it stands for on a date scale, else the value itself.
HostFieldValue AxisLabelValue(uint8_t scaleKind, double value);
// The text of one value by its kind; a kind without a text leaves `text` as it was.
void FormatValueByKind(ChartArea& area, HostFieldType kind, const HostFieldValue& value,
                       std::string& text);

}  // namespace zq
