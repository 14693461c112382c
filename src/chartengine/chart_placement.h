#pragma once

#include <cstdint>

#include "chart/chart_area.h"
#include "chart/objects/chart_record.h"
#include "chart/objects/draw_object.h"
#include "platform/graphics/geometry.h"

// A chart keeps its layout in its own coordinates; these move it, or draw it moved for the length
// of one message.

namespace zq {

// Moves the record's rectangles, axis positions and 3D view by (dh, dv), then tells the kind
// (message 6). Nothing for (0, 0).
void OffsetChart(ChartArea& area, int dh, int dv, ChartRecord& chart);
// Draws the chart moved by (dh, dv); `mode` 1 while it is recorded into a picture, so that pen
// sizes and turned texts are written as comments.
void DrawChartAt(ChartArea& area, int16_t mode, int dh, int dv, ChartRecord& chart);
void DrawChartPartOutlines(ChartArea& area, int dh, int dv, ChartRecord& chart);
// A chart object of the area, its chart's bounds at the object's top-left corner on the screen.
void DrawChartObject(ChartArea& area, const DrawObject& object);
// True when the selected part moved.
bool DragChartPart(ChartArea& area, int dh, int dv, Point point, ChartRecord& chart);
// The handles of a selected chart object: the marks of its selected part, or its frame handles
// when no part is selected.
void DrawChartObjectFeedback(ChartArea& area, const DrawObject& object);

}  // namespace zq
