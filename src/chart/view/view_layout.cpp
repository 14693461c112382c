#include "chart/view/view_layout.h"

#include "chart/editor/selection_handles.h"
#include "chart/objects/object_drawing.h"
#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "platform/graphics/port_guards.h"

namespace zq {
namespace {

constexpr int32_t kVisibleSlack = 15 * kDocUnitsPerPixel;

bool ToolBandShown(const AreaDocumentSettings& s) { return s.zoomBoxShown || s.toolButtonsShown; }

}  // namespace

void ComputeContentRect(ChartArea& area) {
  const AreaDocumentSettings& s = area.settings;
  Rect r = area.contentRect;
  if (area.displayMode != AreaDisplayMode::kCompact) {
    if (s.hScrollBarShown) r.bottom += 1 - area.scrollBarWidth;
    if (s.vScrollBarShown) r.right += 1 - area.scrollBarWidth;
    if (s.vRulerShown) r.left += kVRulerWidth;
    if (ToolBandShown(s)) r.top += kToolBandHeight;
    if (s.hRulerShown) r.top += kHRulerHeight;
  }
  area.viewRect = r;
  area.settings.origin = {r.left, r.top};
}

// The rulers overlap the corner box by a pixel.
void LayoutRulerRects(ChartArea& area) {
  const AreaDocumentSettings& s = area.settings;
  const Rect& c = area.contentRect;
  const int t = c.top + (ToolBandShown(s) ? kToolBandHeight : 0);
  const int l = c.left;
  const int b = c.bottom - (s.hScrollBarShown ? area.scrollBarWidth - 1 : 0);
  const int r = c.right - (s.vScrollBarShown ? area.scrollBarWidth - 1 : 0);
  area.rulerCornerRect = {t, l, t + kHRulerHeight, l + kVRulerWidth};
  area.hRulerRect = {t, l + kVRulerWidth - 1, t + kHRulerHeight, r};
  area.vRulerRect = {t + kHRulerHeight - 1, l, b, l + kVRulerWidth};
}

void DrawAreaContents(ChartArea& area, const Rect& rect) {
  const Rect visible = rect.Intersection(area.viewRect);
  if (visible.IsEmpty()) return;
  const ScopedClip clip;
  TbxClipRect(visible);
  const DrawStateRecord saved = SaveDrawState(area);
  const DocRect wanted = InsetDocRect(ScreenToDocRect(area, visible), -kVisibleSlack, -kVisibleSlack);
  DrawObjectsInRect(area, wanted, area.objects);
  RestoreDrawState(area, saved);
  if (area.active) DrawSelectionHandles(area);
}

}  // namespace zq
