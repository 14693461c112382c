/*
 * Owns the module's areas and keeps the current, active and template pointers from outliving them.
 * An area's ownership enters with AddAreaToModuleList and goes back to the caller on removal.
 * These list functions use gChart unchecked, so it has to be set first.
 */
#include "chart/module/chart_globals.h"

#include <algorithm>

#include "chart/view/form_scroll_bars.h"
#include "platform/ui/frame.h"

namespace zq {

ChartArea* AddAreaToModuleList(std::unique_ptr<ChartArea> area) {
  return gChart->areas.emplace_back(std::move(area)).get();
}

std::unique_ptr<ChartArea> RemoveAreaFromModuleList(ChartArea* area) {
  auto& areas = gChart->areas;
  const auto place = std::ranges::find_if(areas, [&](const auto& each) { return each.get() == area; });
  if (place == areas.end()) return nullptr;
  // Ownership is taken before the erase, which would otherwise leave nothing to return.
  std::unique_ptr<ChartArea> removed = std::move(*place);
  areas.erase(place);
  DisposeFormScrollBars(*removed);
  if (gChart->currentArea == area) gChart->currentArea = nullptr;
  if (gChart->activeArea == area) gChart->activeArea = nullptr;
  if (gChart->templateArea == area) gChart->templateArea = nullptr;
  return removed;
}

bool IsAreaInModuleList(const ChartArea* area) {
  return area && std::ranges::any_of(gChart->areas, [&](const auto& each) { return each.get() == area; });
}

ChartArea* FindChartArea(ObjectId id) {
  ChartArea* area = FindById<ChartArea>(id);
  return IsAreaInModuleList(area) ? area : nullptr;
}

void GetScreenRectIntoGlobals(ChartModuleGlobals& chart) { chart.screenRect = GetScreenRect(); }

bool SelectCurrentArea(ChartArea* area) {
  // Null or an unlisted area clears the selection.
  gChart->currentArea = IsAreaInModuleList(area) ? area : nullptr;
  return gChart->currentArea != nullptr;
}

}  // namespace zq
