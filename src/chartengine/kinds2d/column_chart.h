#pragma once

#include <cstdint>
#include <vector>

#include "chart/chart_area.h"
#include "chart/objects/chart_messages.h"
#include "chart/objects/chart_record.h"
#include "chartengine/kinds2d/bar_charts.h"
#include "chartengine/kinds2d/chart_kind_2d.h"

// The column chart (kind 2): every series a bar in every category, clustered, stacked or
// stacked to 100 %, upright or lying (bars).

namespace zq {

// The column chart's table (column_chart.cpp), which the picture chart starts from.
extern const Kind2D kColumnChartKind;
// The column chart's messages, by its table; the registry sends kind 2 here.
ChartKindMessages HandleColumnChartMessage;

// The tail: the bar settings behind a run-time handle, 10 bytes.
void InitColumnTail(ChartArea& area, ChartRecord& chart);
void LoadColumnTail(ChartArea& area, const Bytes* stored, ChartRecord& chart);

// Options: horizontal, stacking, overlap, gap. A value out of its range keeps the old one.
std::vector<int16_t> GetColumnOptions(const ChartRecord& chart);
void SetColumnOptions(ChartArea& area, const std::vector<int16_t>& options, ChartRecord& chart);
// The host's "ct_ColumnOptions" form; true when the user accepted.
bool DoColumnOptionsDialog(ChartArea& area, ChartRecord& chart);

// Lays the chart out with its plot at the origin: the frame, then the bars, then the bounds.
void LayoutColumnChart(ChartArea& area, int width, int height, ChartRecord& chart);
// Again at the size that fits the chart's frame (nothing when that is the present size), or at
// the present size.
void RelayoutColumnChart(ChartArea& area, ChartRecord& chart);
void RelayoutColumnChartAtSize(ChartArea& area, ChartRecord& chart);
void DrawColumnChart(ChartArea& area, ChartRecord& chart);

}  // namespace zq
