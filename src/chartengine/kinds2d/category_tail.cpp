/*
 * Turns a stored tail into the record's own, or has the kind make a new one, with the steps that
 * differ called through the kind's table; the defaults below serve such new tails.
 */
#include "chartengine/kinds2d/category_tail.h"

#include "chart/documents/chart_document.h"
#include "chartengine/chart_values.h"
#include "chartengine/drawing/label_drawing.h"
#include "chartengine/kinds2d/chart_kind_2d.h"
#include "chartengine/scales/value_scale.h"

namespace zq {
namespace {

constexpr int32_t kManyCategories = 10;  // more, and the category labels read upward

}  // namespace

Error LoadCategoryTail(const CategoryTailKind& kind, ChartArea& area, const Bytes* stored,
                       ChartRecord& chart) {
  TwoDPart(chart);
  if (!stored) return kind.initTail(area, chart);
  // The size is checked before the record's tail is replaced, so a damaged one leaves the old
  // bytes in place.
  if (stored->size() != kind.tailSize) return kErrChartDocumentDamaged;
  chart.tail = *stored;
  kind.rewriteTail(chart);
  chart.formatVersion = 2;
  kind.sizeTables(area, chart);
  return kNoErr;
}

void SetCategoryDefaults(ChartArea& area, bool categoriesOnTicks, ChartRecord& chart) {
  Chart2DPart& part = TwoDPart(chart);
  part.categoriesOnTicks = categoriesOnTicks ? 1 : 0;
  RecomputeChartDataRange(area, kStackingPlain, chart);
  // Exactly ten values keep the arrangement, and the first series alone decides.
  if (!chart.series.empty() && ChartElementCount(chart.series.front().values) > kManyCategories)
    part.labels[0].arrangement = kLabelsReadUp;
}

}  // namespace zq
