/*
 * Gives an interactive area in a host's window its own pair of scroll bars and keeps them in step
 * with the area. The bars are referred to in two ways: the ids in formScrollBarIds last while the
 * bars are hidden, and the pointers hScrollBar and vScrollBar name the bars in use at the moment.
 * Placing, drawing, highlighting, clicks and moves use the pointers, and only after checking that
 * the area has no window of its own; hiding and disposal use the ids.
 */
#include "chart/view/form_scroll_bars.h"

#include "chart/view/scrolling.h"
#include "chart/view/view_layout.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/system/id_registry.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

constexpr int kActiveHilite = 0;

Window* HostWindow(const ChartArea& area) { return WindowOfPort(area.hostPort); }

// While the area has its own window, hScrollBar and vScrollBar may name that window's bars, so ids
// alone do not prove that the pointers are the form's.
bool BarsAreTheForms(const ChartArea& area) { return !area.ownWindow && HasFormScrollBars(area); }

void DrawGrowBox(const ChartArea& area) {
  const Rect box = GetGrowBoxRect(area);
  const ScopedDrawingState saved;
  ClipToFrame(area);
  TbxPenNormal();
  TbxRGBForeColor(TbxGetSystemColour(SystemColour::kMenu));
  TbxPaintRect(box);
  TbxRGBForeColor(TbxGetSystemColour(SystemColour::kWindowFrame));
  TbxFrameRect(box);
}

}  // namespace

bool HasFormScrollBars(const ChartArea& area) {
  return area.formScrollBarIds[0] != 0 || area.formScrollBarIds[1] != 0;
}

void NewFormAreaScrollBars(ChartArea& area) {
  Window* window = HostWindow(area);
  if (!window || area.options.inWindow || area.displayMode != AreaDisplayMode::kInteractive ||
      HasFormScrollBars(area))
    return;
  const ScopedPort port(window);
  NewAreaScrollBars(area, window);
  // A bar that was not made leaves a 0 here; one id that is not 0 is enough for HasFormScrollBars,
  // so users of the pointers still test each for null.
  area.formScrollBarIds = {area.hScrollBar ? ObjectId(area.hScrollBar->id) : 0,
                           area.vScrollBar ? ObjectId(area.vScrollBar->id) : 0};
  {
    const ScopedClip clip;
    TbxClipRect({});  // drawn with the area's first update
    UpdateScrollBars(area);
    HiliteFormScrollBars(area, area.active);
  }
}

void DisposeFormScrollBars(ChartArea& area) {
  for (const ObjectId id : area.formScrollBarIds)
    if (Control* bar = FindById<Control>(id)) TbxDisposeControl(bar);
  // With a window of its own the area keeps its pointers, since they need not name the controls
  // just disposed of.
  if (!area.ownWindow) area.hScrollBar = area.vScrollBar = nullptr;
  area.formScrollBarIds = {};
}

void HideFormScrollBars(ChartArea& area) {
  for (const ObjectId id : area.formScrollBarIds)
    if (Control* bar = FindById<Control>(id)) TbxHideControl(bar);
}

// ownWindow has to be cleared before this call: PlaceFormScrollBars returns at once while it is
// set, and the bars would keep their old places.
void RestoreFormScrollBars(ChartArea& area) {
  if (!HasFormScrollBars(area)) return;
  area.hScrollBar = FindById<Control>(area.formScrollBarIds[0]);
  area.vScrollBar = FindById<Control>(area.formScrollBarIds[1]);
  PlaceFormScrollBars(area);
}

void PlaceFormScrollBars(ChartArea& area) {
  if (!BarsAreTheForms(area)) return;
  Window* window = HostWindow(area);
  if (!window) return;
  const ScopedPort port(window);
  const ScopedClip clip;
  TbxClipRect({});  // the host draws the area again after a change of its size
  PlaceHorizontalScrollBar(area);
  PlaceVerticalScrollBar(area);
  UpdateScrollBars(area);
}

void DrawFormScrollBars(ChartArea& area) {
  if (!BarsAreTheForms(area)) return;
  const AreaDocumentSettings& s = area.settings;
  if (!s.hScrollBarShown && !s.vScrollBarShown) return;
  const ScopedClip clip;
  ClipToFrame(area);
  if (s.hScrollBarShown && area.hScrollBar) TbxDraw1Control(area.hScrollBar);
  if (s.vScrollBarShown && area.vScrollBar) TbxDraw1Control(area.vScrollBar);
  if (s.zoomBoxShown && s.hScrollBarShown) DrawZoomBox(area);
  DrawGrowBox(area);
}

void HiliteFormScrollBars(ChartArea& area, bool active) {
  if (!BarsAreTheForms(area)) return;
  const ScopedClip clip;
  ClipToFrame(area);
  // Runs after the clip is set to the frame, so that highlighting a bar cannot draw outside the
  // area.
  for (Control* bar : {area.hScrollBar, area.vScrollBar})
    if (bar) TbxHiliteControl(bar, active ? kActiveHilite : kControlInactive);
}

bool ClickInFormScrollBar(ChartArea& area, Point point) {
  if (!BarsAreTheForms(area)) return false;
  for (Control* bar : {area.hScrollBar, area.vScrollBar}) {
    if (!bar || !bar->visible || !bar->IsActive() || !bar->rect.Contains(point)) continue;
    const int part = TbxTestControl(bar, point);
    // A press inside a bar's rectangle but on none of its parts goes on to the other bar, and is
    // reported as not handled if that one does not take it either.
    if (part == kNoPart) continue;
    TrackAreaScrollBar(area, bar, part, point);
    return true;
  }
  return false;
}

void MoveFormScrollBars(ChartArea& area, Point delta) {
  if (!BarsAreTheForms(area)) return;
  for (Control* bar : {area.hScrollBar, area.vScrollBar})
    if (bar) TbxMoveControl(bar, bar->rect.left + delta.h, bar->rect.top + delta.v);
}

}  // namespace zq
