/*
 * Holds the steps that chart kinds share when they take new data or read and change data-label and
 * value-tip settings. Getters turn stored formats into text, and setters parse text back into the
 * record. Values a kind does not allow are replaced by a permitted one rather than reported. Texts
 * are cut to fixed lengths on the way in, and formats also on the way out.
 */
#include "chartengine/kind_routines.h"

#include <algorithm>

#include "chartengine/chart_values.h"
#include "chartengine/drawing/chart_drawing.h"
#include "chartengine/scales/label_texts.h"

namespace zq {
namespace {

constexpr size_t kLongestProcedureName = 15;
constexpr size_t kLongestFormatText = 255;

std::string FormatText(const ValueFormat& format) {
  std::string text;
  GetValueFormatText(format, text);
  if (text.size() > kLongestFormatText) text.resize(kLongestFormatText);
  return text;
}

}  // namespace

Error ReplaceChartData(ChartArea&, int32_t minimumCategories, ChartDataBlock& data,
                         ChartRecord& chart) {
  // Only the low 16 bits of the count are compared, and this comes before the swaps, so a refusal
  // leaves both sides unchanged. Tables that depend on the number of series are not resized here;
  // the caller does that.
  if ((data.categories.count & 0xFFFF) < minimumCategories) return kErrTooFewCategories;
  std::swap(chart.series, data.series);
  std::swap(chart.categories, data.categories);
  std::swap(chart.seriesNames, data.seriesNames);
  return kNoErr;
}

void SetChartKindDefaults(ChartRecord& chart) {
  Chart2DPart* part = Part2D(chart);
  if (!part) return;
  DataLabelSettings& labels = part->dataLabels;
  const bool xy = chart.kind == kChartXY;
  const bool pie = chart.kind == kChartPie;
  if (xy && labels.content >= 1 && labels.content <= 4) labels.content = 2;
  const uint8_t position = labels.position;
  bool allowed = true;
  // Positions 0, 1 and 4 suit every kind. Position 7, for example, is kept for a pie but becomes 4
  // when the chart turns into an XY chart.
  switch (position) {
    case 2: case 3: case 5: case 6: allowed = !xy && !pie; break;
    case 7: allowed = pie; break;
    case 8: case 9: case 10: allowed = xy; break;
    default: break;
  }
  if (!allowed) labels.position = 4;
}

void CheckValueTipSettings(ChartRecord& chart) {
  ValueTipBlock& tips = chart.tips;
  const bool valuesShown = (tips.display == 1 || tips.display == 2) && chart.Is2D() &&
                           chart.kind != kChartCircular && chart.kind != kChartXY;
  if (!valuesShown) tips.display = 0;
  if (tips.trigger != 1 && tips.trigger != 2) tips.trigger = 0;
  if (tips.contents < 1 || tips.contents > 7) tips.contents = 4;
}

void GetValueTipSettings(const ValueTipBlock& tips, ValueTipSettingsBlock& out) {
  out.contents = tips.contents;
  out.inToolStrip = tips.inToolStrip;
  out.trigger = tips.trigger;
  out.display = tips.display;
  out.valueFormat = FormatText(tips.valueFormat);
  out.xFormat = FormatText(tips.xFormat);
  out.procedureName = std::string(tips.procedureName.View());
}

void SetValueTipSettings(ChartArea& area, ChartRecord& chart, const ValueTipSettingsBlock& in,
                         ValueTipBlock& tips) {
  tips.contents = in.contents;
  tips.inToolStrip = in.inToolStrip;
  tips.trigger = in.trigger;
  tips.display = in.display;
  // The check reads chart.tips, so tips must be that same block for the copied bytes to be
  // checked.
  CheckValueTipSettings(chart);
  ParseValueFormat(area, std::string_view(in.valueFormat).substr(0, kLongestFormatText),
                   tips.valueFormat);
  ParseValueFormat(area, std::string_view(in.xFormat).substr(0, kLongestFormatText),
                   tips.xFormat);
  tips.procedureName =
      PString<15>(std::string_view(in.procedureName).substr(0, kLongestProcedureName));
}

Error GetDataLabelSettings(ChartArea&, DataLabelBlock& block, const ChartRecord& chart) {
  const Chart2DPart* part = Part2D(chart);
  if (!part) return kNoErr;
  block.position = part->dataLabels.position;
  block.content = int16_t(part->dataLabels.content + 1);  // callers count from 1
  block.orientation = part->dataLabels.orientation;
  if (block.format) *block.format = FormatText(part->dataLabels.format);
  return kNoErr;
}

Error SetDataLabelSettings(ChartArea& area, const DataLabelBlock& block, ChartRecord& chart) {
  Chart2DPart* part = Part2D(chart);
  if (!part) return kNoErr;
  DataLabelSettings& labels = part->dataLabels;
  // Only the range is tested here; whether the kind allows the position is decided in
  // SetChartKindDefaults. A caller can pass -1 to keep a field.
  if (block.position >= 0 && block.position <= 10) labels.position = uint8_t(block.position);
  // The reverse of the shift in GetDataLabelSettings: 1 to 5 from the caller is stored as 0 to 4.
  if (block.content >= 1 && block.content <= 5) labels.content = uint8_t(block.content - 1);
  if (block.orientation >= 0 && block.orientation <= 3)
    labels.orientation = uint8_t(block.orientation);
  if (block.format)
    ParseValueFormat(area, std::string_view(*block.format).substr(0, kLongestFormatText),
                     labels.format);
  return kNoErr;
}

}  // namespace zq
