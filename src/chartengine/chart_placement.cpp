/*
 * Moves a chart's stored layout and uses that move to draw, outline or drag the chart at another
 * place. The temporary users follow one pattern: OffsetChart by the delta, send one message to the
 * chart's kind, then OffsetChart by the opposite delta. The object functions work out the delta
 * from the object's screen corner and pass it on. Dispatch errors are ignored, so the move back
 * still happens after a message that failed.
 */
#include "chartengine/chart_placement.h"

#include "chart/editor/selection_handles.h"
#include "chart/objects/chart_calls.h"
#include "chart/objects/chart_messages.h"
#include "chart/view/coordinates.h"
#include "chartengine/kinds3d/projection.h"
#include "chartengine/parts/chart_parts.h"
#include "platform/system/error.h"
#include "platform/system/scoped.h"

namespace zq {
namespace {

// The array lengths are template parameters so that the 2D and 3D parts, which keep different
// numbers of axes, share this code.
template <size_t N, size_t M, size_t K>
void MoveAxes(std::array<AxisBlock, N>& axes, std::array<LabelBlock, M>& labels,
              std::array<TitleBlock, K>& titles, Point delta) {
  for (AxisBlock& axis : axes) axis.hitRect = axis.hitRect.Moved(delta);
  for (LabelBlock& label : labels) label.rect = label.rect.Moved(delta);
  for (TitleBlock& title : titles) title.label.rect = title.label.rect.Moved(delta);
}

// Narrowing keeps the low 16 bits, so a move followed by its opposite gives back the starting
// position.
int16_t Moved16(int16_t position, int delta) { return int16_t(position + delta); }

}  // namespace

void OffsetChart(ChartArea& area, int dh, int dv, ChartRecord& chart) {
  if (dh == 0 && dv == 0) return;
  const bool horizontal = IsChartHorizontal(area, chart);
  const Point delta{dh, dv};
  chart.plot = chart.plot.Moved(delta);
  chart.bounds = chart.bounds.Moved(delta);
  if (auto* part = std::get_if<Chart2DPart>(&chart.part)) {
    // The category axis lies across the value axis: at a v upright, at an h lying down.
    part->axes[0].position = Moved16(part->axes[0].position, horizontal ? dh : dv);
    // For a move of (10, 3), a horizontal chart shifts axis 0 by 10 and axis 1 by 3; an upright
    // one shifts them by 3 and 10.
    part->axes[1].position = Moved16(part->axes[1].position, horizontal ? dv : dh);
    MoveAxes(part->axes, part->labels, part->titles, delta);
  } else if (auto* part3D = std::get_if<Chart3DPart>(&chart.part)) {
    part3D->axes[0].position = Moved16(part3D->axes[0].position, dh);
    part3D->axes[1].position = Moved16(part3D->axes[1].position, dv);
    part3D->axes[2].position = Moved16(part3D->axes[2].position, dv);
    MoveAxes(part3D->axes, part3D->labels, part3D->titles, delta);
    OffsetProjection(*part3D, dh, dv);
  }
  int32_t result = 0;
  // Sent last, so that the handler finds the record already at its new place; a temporary move
  // sends it twice, once each way.
  IgnoreError(DispatchChartMessage(area, kChartMoved, delta, result, chart));
}

void DrawChartAt(ChartArea& area, int16_t mode, int dh, int dv, ChartRecord& chart) {
  OffsetChart(area, dh, dv, chart);
  {
    // The recording flag is bound to this block and covers the draw message, not the move back.
    const ScopedValue recording(area.chartDrawing.recordingPicture, mode != 0);
    int32_t result = 0;
    IgnoreError(DispatchChartMessage(area, kChartDraw, int32_t(mode), result, chart));
  }
  OffsetChart(area, -dh, -dv, chart);
}

void DrawChartPartOutlines(ChartArea& area, int dh, int dv, ChartRecord& chart) {
  OffsetChart(area, dh, dv, chart);
  int32_t result = 0;
  IgnoreError(DispatchChartMessage(area, kChartDrawPartOutlines, {}, result, chart));
  OffsetChart(area, -dh, -dv, chart);
}

void DrawChartObject(ChartArea& area, const DrawObject& object) {
  const auto* stored = std::get_if<ChartRecord>(&object.data);
  if (!stored) return;
  // Drawing moves the record into place and back; nothing of it stays changed.
  ChartRecord& chart = const_cast<ChartRecord&>(*stored);
  // The delta takes the chart's own corner to the object's: with the object at screen (100, 50)
  // and bounds starting at (20, 10), the chart moves by (80, 40).
  const Point corner = DocToScreenPoint(area, {object.bounds.left, object.bounds.top});
  DrawChartAt(area, area.drawing.recordingComments ? 1 : 0, corner.h - chart.bounds.left,
              corner.v - chart.bounds.top, chart);
}

void DrawChartObjectFeedback(ChartArea& area, const DrawObject& object) {
  const auto* stored = std::get_if<ChartRecord>(&object.data);
  if (!stored || PartClassOf(stored->selectedPart) == 0) return DrawObjectOutline(area, object);
  ChartRecord& chart = const_cast<ChartRecord&>(*stored);
  const Point corner = DocToScreenPoint(area, {object.bounds.left, object.bounds.top});
  DrawChartPartOutlines(area, corner.h - chart.bounds.left, corner.v - chart.bounds.top, chart);
}

bool DragChartPart(ChartArea& area, int dh, int dv, Point point, ChartRecord& chart) {
  OffsetChart(area, dh, dv, chart);
  // Starting from 0 means that a handler which reports nothing counts as no movement.
  int32_t result = 0;
  IgnoreError(DispatchChartMessage(area, kChartDragPart, point, result, chart));
  OffsetChart(area, -dh, -dv, chart);
  return result != 0;
}

}  // namespace zq
