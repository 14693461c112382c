/*
 * Answers questions about chart kinds from one constant table. Lookups by number are binary
 * searches, and the family and creation tests build on them, so a number that is no kind gets
 * false from each. The last three functions derive unused numbers from the table itself and so
 * follow it as it grows.
 */
#include "chart/objects/kind_registry.h"

#include <algorithm>
#include <iterator>

#include "chart/objects/chart_record.h"

namespace zq {
namespace {

constexpr auto k2D = ChartFamily::kTwoDimensional;
constexpr auto k3D = ChartFamily::kThreeDimensional;

// In the order of their numbers. Lines and markers share the 2D menu's item, which chooses lines.
constexpr ChartKindEntry kKinds[] = {
    {kChartArea, k2D, true, 1, 1, "Area"},
    {kChartColumn, k2D, true, 2, 2, "Column"},
    {kChartPicture, k2D, true, 5, 3, "Picture"},
    {kChartLine, k2D, true, 3, 4, "Line"},
    {kChartMarkers, k2D, true, 3, 5, "Markers"},
    {kChartPie, k2D, true, 4, 6, "Pie"},
    {kChartCircular, k2D, true, 6, 7, "Circular"},
    {kChartXY, k2D, true, 7, 8, "XY"},
    {kChartXYFromCategories, k2D, false, 0, 0, "XY from categories"},
    {kChart3DColumn, k3D, true, 1, 9, "3D column"},
    {kChart3DLine, k3D, true, 2, 10, "3D line"},
    {kChart3DArea, k3D, true, 3, 11, "3D area"},
    {kChartSurface, k3D, true, 4, 12, "Surface"},
    {kChartTriangle, k3D, true, 5, 13, "Triangle"},
    {kChartSpike, k3D, true, 6, 14, "Spike"},
};
// The binary search in FindChartKind needs the table in ascending order; an entry out of place
// stops the build.
static_assert(std::ranges::is_sorted(kKinds, {}, &ChartKindEntry::kind));

}  // namespace

std::span<const ChartKindEntry> ChartKinds() { return kKinds; }

const ChartKindEntry* FindChartKind(int32_t kind) {
  const auto found = std::ranges::lower_bound(kKinds, kind, {}, &ChartKindEntry::kind);
  // The search gives the first entry not below the number, which may be the end or a higher kind,
  // so both are ruled out.
  return found != std::end(kKinds) && found->kind == kind ? &*found : nullptr;
}

bool IsTwoDimensionalKind(int32_t kind) {
  const ChartKindEntry* entry = FindChartKind(kind);
  return entry && entry->family == k2D;
}

bool IsThreeDimensionalKind(int32_t kind) {
  const ChartKindEntry* entry = FindChartKind(kind);
  return entry && entry->family == k3D;
}

bool IsCreatableKind(int32_t kind) {
  const ChartKindEntry* entry = FindChartKind(kind);
  return entry && entry->creatable;
}

int8_t UnusedKindNumber(ChartFamily family) {
  const auto first = std::ranges::find(kKinds, family, &ChartKindEntry::family);
  int8_t number = first->kind;
  while (FindChartKind(number)) ++number;
  return number;
}

int16_t UnusedFamilyMenuItem(ChartFamily family) {
  int16_t last = 0;
  // With the table above, the highest 2D item is 7, which gives 8, and the highest 3D item is 6,
  // which gives 7.
  for (const ChartKindEntry& entry : kKinds) {
    if (entry.family == family) last = std::max(last, entry.familyMenuItem);
  }
  return static_cast<int16_t>(last + 1);
}

int16_t UnusedDefaultKindItem() {
  return static_cast<int16_t>(
      std::ranges::max(kKinds, {}, &ChartKindEntry::defaultKindItem).defaultKindItem + 1);
}

}  // namespace zq
