#pragma once

#include "chart/chart_area.h"
#include "chart/objects/chart_record.h"
#include "platform/graphics/geometry.h"

// The layout of a 3D chart: its plot at (0, 0), the view of its box, the value steps fitted to
// the box's projected height, and the labels, titles and legend round it, whose union is the
// chart's bounds. Everything here is derived and rebuilt whenever the chart is laid out.

namespace zq {

void SetPlotSize3D(ChartArea& area, int width, int height, ChartRecord& chart);
void Layout3DChart(ChartArea& area, ChartRecord& chart);
// Refits the plot to the frame, less the room of the labels, titles and legend, when the frame's
// size no longer matches the bounds'; never below 10 pixels.
void NoteChart3DChanged(ChartArea& area, ChartRecord& chart);
void Compute3DMargins(ChartArea& area, int& widthMargin, int& heightMargin,
                      const ChartRecord& chart);
void FitValueLabels3D(ChartArea& area, ChartRecord& chart);
void LayoutLabels3D(ChartArea& area, ChartRecord& chart);
Rect PlaceCategoryTitle3D(ChartArea& area, ChartRecord& chart);
Rect PlaceValueTitle3D(ChartArea& area, ChartRecord& chart);
Rect PlaceSeriesTitle3D(ChartArea& area, ChartRecord& chart);

}  // namespace zq
