#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "chart/objects/chart_record.h"

// The attribute tables that follow a chart's series: fills, pens and the legend's entries, kept
// as long as the kind needs them when the data changes.

namespace zq {

// The fill of a new entry without a palette: kind 1, colour 0, shade 0.
inline constexpr FillAttributes kDefaultChartFill{.kind = 1, .colour = 0, .pattern = {}};

// Grows or cuts the table to `count`. Entries added beyond the old count cycle through the
// palette from entry (old count mod its size); without a palette they get the default fill.
void SetFillTableCount(std::span<const FillAttributes> palette, size_t count,
                       std::vector<FillAttributes>& table);
// Entries added get the default pen.
void SetPenTableCount(size_t count, std::vector<PenAttributes>& table);

// Each legend entry's swatch becomes the fill of its number.
void CopyFillsToLegend(std::span<const FillAttributes> fills, std::vector<LegendEntry>& entries);
// The list follows the series names: it is cut or grown to their number, and every entry whose
// text is not fixed takes its series name as the host formats it (none when the host gives none).
void RefreshLegendEntries(const ChartDataArray& names, std::vector<LegendEntry>& entries);

}  // namespace zq
