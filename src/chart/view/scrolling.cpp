#include "chart/view/scrolling.h"

#include <algorithm>
#include <cstdlib>

#include "chart/view/coordinates.h"

namespace zq {
namespace {

constexpr size_t kMaxZoomHistory = 2730;

int64_t Width(const DocRect& r) { return std::abs(int64_t(r.right) - r.left); }
int64_t Height(const DocRect& r) { return std::abs(int64_t(r.top) - r.bottom); }

int32_t Clamped(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Half the excess of the page over the view, in 8-pixel steps rounded up.
int HalfExcessSteps(const ChartArea& area, int64_t page, int64_t view) {
  if (page <= view) return 0;
  const int32_t pixels = DocToScreenLengthWide(area, Clamped((page - view) >> 1));
  return pixels / kScrollStep + (pixels % kScrollStep ? 1 : 0);
}

}  // namespace

AreaScrollState ComputeScrollState(const ChartArea& area) {
  const DocRect& page = area.settings.documentRect;
  const DocRect view = ScreenToDocRect(area, area.viewRect);
  const DocPoint origin = area.settings.position;
  const int nh = HalfExcessSteps(area, Width(page), Width(view));
  const int nv = HalfExcessSteps(area, Height(page), Height(view));
  AreaScrollState state;
  state.horizontal = {-nh, nh, DocToScreenLengthWide(area, Clamped(int64_t(origin.h) - page.left)) / kScrollStep - nh};
  state.vertical = {-nv, nv, DocToScreenLengthWide(area, Clamped(int64_t(page.top) - origin.v)) / kScrollStep - nv};
  return state;
}

void ScrollToPosition(ChartArea& area, bool centred, DocPoint point) {
  const DocRect& page = area.settings.documentRect;
  const DocRect view = ScreenToDocRect(area, area.viewRect);
  const int64_t pw = Width(page), ph = Height(page), vw = Width(view), vh = Height(view);
  int64_t h = point.h, v = point.v;
  if (pw < vw) {
    h = -(vw >> 1);
  } else {
    if (centred) h -= vw >> 1;
    h = std::max<int64_t>(std::min<int64_t>(h, int64_t(page.right) - vw), page.left);
  }
  if (ph < vh) {
    v = vh >> 1;
  } else {
    if (centred) v += vh >> 1;
    v = std::max<int64_t>(std::min<int64_t>(v, page.top), int64_t(page.bottom) + vh);
  }
  area.settings.position = {Clamped(h), Clamped(v)};
}

void ZoomAbout(ChartArea& area, bool centred, DocPoint point, Fixed factor, Fixed zoom) {
  const Fixed current = area.settings.zoom;
  if (factor == 0) factor = TbxFixDiv(zoom, current);
  if (zoom == 0) zoom = TbxFixMul(factor, current);
  if (zoom <= 0) return;  // nothing to show at
  if (zoom != kFixedOne)
    MultiplyAreaZoom(area, factor);
  else
    SetAreaZoom(area, kFixedOne);
  if (area.settings.zoom <= 0) SetAreaZoom(area, zoom);
  ScrollToPosition(area, centred, point);
  SetAreaZoom(area, zoom);
}

void RememberZoomPosition(ChartArea& area) {
  auto& history = area.zoomHistory;
  const auto entry = std::ranges::find(history, area.settings.zoom, &ZoomPosition::zoom);
  if (entry != history.end()) {
    entry->position = area.settings.position;
  } else if (history.size() < kMaxZoomHistory) {
    history.push_back({area.settings.zoom, area.settings.position});
  }
}

void ZoomToRemembered(ChartArea& area, DocPoint point, Fixed zoom) {
  const auto& history = area.zoomHistory;
  const auto entry = std::ranges::find(history, zoom, &ZoomPosition::zoom);
  if (entry == history.end()) {
    ZoomAbout(area, true, point, 0, zoom);
    return;
  }
  SetAreaZoom(area, zoom);
  ScrollToPosition(area, false, entry->position);
}

}  // namespace zq
