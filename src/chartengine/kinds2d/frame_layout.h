#pragma once

#include <cstdint>

#include "chart/chart_area.h"
#include "chart/objects/chart_record.h"
#include "platform/graphics/geometry.h"

// The rest of the 2D frame: the value and category labels, the frame's layout (axis positions,
// label and title rectangles, the automatic category label interval) and the drawing of the whole
// frame under a kind's data. V and H are the two orientations of chart_frame.h.

namespace zq {

inline constexpr int kLabelGap = 5;
inline constexpr double kValueLabelSpacing = 16;
inline constexpr int kMostLabelInterval = 255;

void DrawChartFrameV(ChartArea& area, ChartRecord& chart);
void DrawChartFrameH(ChartArea& area, ChartRecord& chart);
void LayoutChartFrameV(ChartArea& area, ChartRecord& chart);
void LayoutChartFrameH(ChartArea& area, ChartRecord& chart);

// Draws or measures the value labels along the major steps; `united` receives the union of their
// rectangles, `overlap` (when given) whether two neighbours overlap, which ends the walk when the
// major step is automatic. The signature is the scale fitter's label routine's.
Error DrawValueAxisLabelsV(ChartArea& area, int16_t draw, bool* overlap, Rect* united,
                           ChartRecord& chart);
Error DrawValueAxisLabelsH(ChartArea& area, int16_t draw, bool* overlap, Rect* united,
                           ChartRecord& chart);
// Draws or measures the category labels, every n-th of them; answers the interval that would
// keep them apart (1 when there is nothing to compute), at most 255.
uint8_t DrawCategoryLabelsV(ChartArea& area, bool draw, Rect& united, ChartRecord& chart);
uint8_t DrawCategoryLabelsH(ChartArea& area, bool draw, Rect& united, ChartRecord& chart);

// Steps of the layout: the value scale fitted to the axis's length, then the labels placed
// beside the plot.
void LayoutValueLabelsV(ChartArea& area, int availableLength, ChartRecord& chart);
void LayoutValueLabelsH(ChartArea& area, int availableLength, ChartRecord& chart);
void LayoutCategoryLabelsV(ChartArea& area, ChartRecord& chart);
void LayoutCategoryLabelsH(ChartArea& area, ChartRecord& chart);

}  // namespace zq
