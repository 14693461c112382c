/*
 * Resizes the fill, pen and legend tables of a chart to a wanted count, and fills in the legend's
 * swatches and texts from the fills and series names.
 */
#include "chartengine/series_tables.h"

#include <algorithm>

#include "chart/text/chart_value_text.h"
#include "chartengine/chart_values.h"

namespace zq {

void SetFillTableCount(std::span<const FillAttributes> palette, size_t count,
                       std::vector<FillAttributes>& table) {
  const size_t old = table.size();
  if (old == count) return;
  table.resize(count, kDefaultChartFill);
  if (palette.empty()) return;
  // Existing fills stay as they are: growing from 2 to 5 with a palette of 3 adds palette entries
  // 2, 0 and 1.
  for (size_t i = old; i < count; ++i) table[i] = palette[i % palette.size()];
}

void SetPenTableCount(size_t count, std::vector<PenAttributes>& table) {
  table.resize(count, PenAttributes());
}

void CopyFillsToLegend(std::span<const FillAttributes> fills, std::vector<LegendEntry>& entries) {
  // Legend entries beyond the last fill keep their swatch.
  const size_t count = std::min(fills.size(), entries.size());
  for (size_t i = 0; i < count; ++i) entries[i].fill = fills[i];
}

void RefreshLegendEntries(const ChartDataArray& names, std::vector<LegendEntry>& entries) {
  const int32_t count = ChartElementCount(names);
  entries.resize(size_t(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) {
    LegendEntry& entry = entries[size_t(i)];
    // A fixed text survives the refresh, but not a cut of the list above.
    if (entry.fixedText) continue;
    const auto text = FormatChartValue(ValueFormat(), ChartElementValue(names, i));
    if (text)
      entry.text = Bytes(text->begin(), text->end());
    else
      entry.text.reset();
  }
}

}  // namespace zq
