/*
 * Builds chart records, wraps them in drawing objects and keeps an object's bounds in step with
 * the chart inside it. A new record is filled first, then sized by its kind through message 1,
 * recomputed and framed. The functions that take an object reach its record through ChartOf and do
 * nothing when it holds no chart. Those that change the layout work on the record first and then
 * take the resulting size back into the object.
 */
#include "chart/objects/chart_objects.h"

#include "chart/objects/chart_calls.h"
#include "chart/objects/draw_object.h"
#include "chart/view/coordinates.h"
#include "platform/system/error.h"

namespace zq {
namespace {

// The value axis shows its major grid; the other grids start hidden.
Chart2DPart InitChart2DAttributes() {
  Chart2DPart part;
  for (GridRecord& grid : part.grids) grid.shown = 0;
  // Index 3 is the value axis's major grid: the array runs category minor, category major, value
  // minor, value major.
  part.grids[3].shown = 1;
  return part;
}

// Every axis shows its major grid.
Chart3DPart InitChart3DAttributes() {
  Chart3DPart part;
  // Over the six grids this gives 0, 1, 0, 1, 0, 1.
  for (size_t i = 0; i < part.grids.size(); ++i) part.grids[i].shown = i % 2;
  return part;
}

}  // namespace

Error NewChartRecord(ChartArea& area, NewChartSource& source, const Rect& frame, ChartRecord& out) {
  ChartRecord chart;
  chart.kind = source.kind;
  chart.changed = 1;
  chart.placement = source.placement;
  chart.frame = frame;
  chart.plot = {0, 0, 100, 100};
  chart.automatic = {1, 1, 1, 1};
  chart.categoryInterval = chart.seriesInterval = 1;
  chart.autoCategoryInterval = chart.autoSeriesInterval = 0;
  // The first series alone decides: dates there give 2, while other values or no series at all
  // give 0.
  chart.scaleKind =
      !source.series.empty() && source.series.front().values.kind == kValueDate ? 2 : 0;
  chart.threeFieldSource = source.seriesField != 0;
  chart.table = source.table;
  chart.categoryField = source.categoryField;
  chart.seriesField = source.seriesField;
  chart.valueField = source.valueField;
  chart.series = std::move(source.series);
  chart.categories = std::move(source.categories);
  chart.seriesNames = std::move(source.names);
  // The part is set before the kind is called, because the variant starts as a 2D part whatever
  // the kind.
  if (IsTwoDimensionalKind(chart.kind))
    chart.part = InitChart2DAttributes();
  else
    chart.part = InitChart3DAttributes();
  int32_t result = 0;
  // The empty argument stands for no stored tail. On an error the three moved arrays go back, and
  // `out` has not been touched.
  if (const Error error = DispatchChartMessage(area, kChartSizeRecord, {}, result, chart)) {
    source.series = std::move(chart.series);
    source.categories = std::move(chart.categories);
    source.names = std::move(chart.seriesNames);
    return error;
  }
  RecomputeChart(area, chart);
  SetChartFrame(area, frame, chart);
  out = std::move(chart);
  return kNoErr;
}

void LoadChartTails(ChartArea& area, ObjectList& objects) {
  for (auto& object : objects) {
    if (auto* group = std::get_if<GroupData>(&object->data)) LoadChartTails(area, group->members);
    ChartRecord* chart = ChartOf(*object);
    if (!chart) continue;
    // A copy, because the call gets the tail by pointer together with the record that owns it;
    // replacing the record's tail must not pull the bytes away.
    const std::optional<Bytes> stored = chart->tail;
    IgnoreError(LoadChartRecordTail(area, stored ? &*stored : nullptr, *chart));
  }
}

std::unique_ptr<DrawObject> NewChartObject(const DocRect& bounds, ChartRecord chart) {
  auto object = std::make_unique<DrawObject>();
  object->type = DrawObjectType::kChart;
  object->bounds = bounds;
  object->data = std::move(chart);
  return object;
}

ChartRecord* ChartOf(DrawObject& object) { return std::get_if<ChartRecord>(&object.data); }

void UpdateChartRectFromObject(ChartArea&, DrawObject& object) {
  const ChartRecord* chart = ChartOf(object);
  if (!chart) return;
  const Rect& b = chart->bounds;
  // Left and top stay fixed. Document coordinates grow upwards, so the height is subtracted from
  // the top. The sums are made in 64 bits before they are saturated.
  object.bounds.right = Saturated(int64_t(object.bounds.left) + ScaleBy1024(b.Width()));
  object.bounds.bottom = Saturated(int64_t(object.bounds.top) - ScaleBy1024(b.Height()));
}

void RecomputeChartObject(ChartArea& area, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart) return;
  RecomputeChart(area, *chart);
  UpdateChartRectFromObject(area, object);
}

void SetChartObjectRect(ChartArea& area, bool keepFrame, const DocRect& bounds,
                        DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart) return;
  object.bounds = bounds;
  SetChartFrame(area, DocToScreenRect(area, bounds), *chart);
  // The first framing lays the chart out in the bounds; the second, with an empty frame, follows
  // only after placement is 1.
  if (!keepFrame) {
    chart->placement = 1;
    SetChartFrame(area, {}, *chart);
  }
  UpdateChartRectFromObject(area, object);
}

void FitResizedCharts(ChartArea& area, std::span<DrawObject* const> objects) {
  for (DrawObject* object : objects) {
    if (!object) continue;
    if (auto* group = std::get_if<GroupData>(&object->data)) {
      std::vector<DrawObject*> members;
      for (auto& member : group->members) members.push_back(member.get());
      FitResizedCharts(area, members);
      // The group's bounds depend on its members, so they are worked out after the members have
      // taken their final size.
      RecomputeObjectBounds(*object);
    } else if (ChartOf(*object)) {
      SetChartObjectRect(area, false, object->bounds, *object);
    }
  }
}

}  // namespace zq
