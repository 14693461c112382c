/*
 * Works out the screen rectangle for charts that fill the view or the document, and ClickInArea
 * hands it, turned back into document units, to the charts of that mode.
 */
#include "chart/view/chart_fitting.h"

#include "chart/objects/arrange.h"
#include "chart/objects/selection.h"
#include "chart/view/coordinates.h"

namespace zq {
namespace {

constexpr int kNewChartInset = 10;

}  // namespace

Rect ComputeNewChartRect(ChartArea& area, uint8_t mode) {
  const DocRect& document = area.settings.documentRect;
  DocRect rect = document;
  if (mode != kFitToDocument) {
    const DocRect view = ScreenToDocRect(area, area.viewRect);
    const int64_t width = int64_t(view.right) - view.left, height = int64_t(view.top) - view.bottom;
    const int64_t docWidth = int64_t(document.right) - document.left,
                  docHeight = int64_t(document.top) - document.bottom;
    // The rectangle is as large as the view and starts at the document's left or top edge, unless
    // the document is smaller than the view in that direction; then it starts at the view's edge.
    rect.left = docWidth < width ? view.left : document.left;
    rect.top = docHeight < height ? view.top : document.top;
    rect.right = Saturated(rect.left + width);
    rect.bottom = Saturated(rect.top - height);
  }
  Rect screen = DocToScreenRect(area, rect);
  screen = {screen.top + kNewChartInset, screen.left + kNewChartInset,
            screen.bottom - kNewChartInset, screen.right - kNewChartInset};
  // A rectangle 20 pixels wide or less has nothing left after the inset; 21 leaves 1.
  if (screen.right <= screen.left || screen.bottom <= screen.top) return {0, 0, 0, 0};
  return screen;
}

bool ClickInArea(ChartArea& area, uint8_t mode) {
  const Rect screen = ComputeNewChartRect(area, mode);
  if (screen.IsEmpty()) return false;
  std::vector<DrawObject*> list;
  for (const auto& object : area.objects) list.push_back(object.get());
  if (!SetPlacedChartsRect(area, mode, ScreenToDocRect(area, screen), list)) return false;
  RecomputeSelectionBounds(area);
  return true;
}

}  // namespace zq
