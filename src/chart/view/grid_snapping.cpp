/*
 * Rounds document positions to a grid counted from the document's top-left corner moved by the
 * ruler origin. Sums are made in 64 bits and saturated on the way back to 32.
 */
#include "chart/view/grid_snapping.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "chart/view/coordinates.h"

namespace zq {

int32_t RoundToStep(int32_t value, int32_t step) {
  if (step <= 0) return value;
  const int64_t magnitude = std::abs(int64_t(value));
  // With step 10, 15 has remainder 5, which is not above 5, and gives 10; 16 gives 20. The sign is
  // put back afterwards, so -15 gives -10.
  const int64_t steps = magnitude / step + (magnitude % step > step / 2 ? 1 : 0);
  return Saturated(value < 0 ? -steps * step : steps * step);
}

int64_t GetGridOriginH(const ChartArea& area) {
  return int64_t(area.settings.documentRect.left) + area.settings.rulerOriginH;
}

int64_t GetGridOriginV(const ChartArea& area) {
  return int64_t(area.settings.documentRect.top) - area.settings.rulerOriginV;
}

DocPoint SnapToGrid(const ChartArea& area, DocPoint point) {
  const AreaDocumentSettings& s = area.settings;
  const int64_t gh = GetGridOriginH(area);
  const int64_t gv = GetGridOriginV(area);
  // The distance below the origin is what gets rounded: with gv 1000, step 100 and v 690, 310
  // becomes 300 and the result is 700.
  return {Saturated(gh + RoundToStep(Saturated(point.h - gh), s.gridStep)),
          Saturated(gv - RoundToStep(Saturated(gv - point.v), s.gridStep))};
}

FixedPoint SnapScreenPoint(const ChartArea& area, Point point) {
  if (!area.settings.gridOn) return {IntToFixed(point.h), IntToFixed(point.v)};
  const DocPoint snapped = SnapToGrid(area, ScreenToDocPoint(area, point));
  return {DocToScreenFixedH(area, snapped.h), DocToScreenFixedV(area, snapped.v)};
}

}  // namespace zq
