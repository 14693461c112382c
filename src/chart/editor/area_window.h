#pragma once

#include <cstdint>

#include "chart/chart_area.h"
#include "platform/graphics/region.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"

// An area in an editor window of its own: the module's menus in the menu bar, its own event loop
// (clicks, keys, updates, activation, resizing, closing) until the window's close box ends it, and
// then back into the host's form.

namespace zq {

struct Window;
struct Control;

// The smallest editor window.
inline constexpr int kAreaWindowMinWidth = 300;
inline constexpr int kAreaWindowMinHeight = 150;
inline constexpr int16_t kAreaWindowKind = 8;

void OpenAreaInOwnWindow(ChartArea& area);
void CloseAreaOwnWindow(ChartArea& area);
// Runs until the window's close box (or File item 14) ends the loop.
void RunAreaEventLoop(ChartArea& area);
// Asks the loop of the area's editor window to end, once the event in hand is handled.
void EndAreaEventLoop(ChartArea& area);
void DispatchAreaWindowEvent(ChartArea& area, const EventRecord& event);
void HandleAreaMouseDown(ChartArea& area, const EventRecord& event);
void GrowAreaWindow(ChartArea& area, Window* window, Point global);
void RelayoutAfterResize(ChartArea& area);
void UpdateAreaWindow(ChartArea& area, Window* window);
void DrawAreaWindowContents(ChartArea& area, const Rect& rect);
// A hidden control is shown, a shown one drawn again.
void ShowOrDrawControl(ChartArea& area, Control* control);
// A press in one of the area's scroll bars, tracked; false for any other point.
bool ClickInScrollBar(ChartArea& area, Window* window, Point point);
void DragAreaWindow(ChartArea& area, Window* window, Point global);
// Nothing here calls this: the area's own window is not made zoomable, so it has no zoom box.
void ZoomAreaWindow(ChartArea& area, Window* window, WindowPart part);
// The close box of the area's own window ends its loop.
void CloseAreaWindow(ChartArea& area, Window* window);
void ActivateAreaWindow(ChartArea& area, bool active, Window* window);
void HiliteAreaWindow(ChartArea& area, Window* window, bool active);
// Bit 0 of `resume` set: the program is in front again.
// Nothing here calls this: the event dispatch does not suspend areas; activate events do.
void SetAreaSuspended(ChartArea& area, int32_t resume);
void SetAreaMenusActive(ChartArea& area, bool active);
Ticks IdleSleepTime(const ChartArea& area);
// Sets the cursor for where the mouse is and answers, in global coordinates, where it may go
// before the cursor must change: with the mouse over the visible part of the area window's view,
// that part (the tool's cursor); elsewhere, everything outside it (the arrow). The whole plane
// while the program is behind, or when neither the area's window nor a dialog is in front.
Region ComputeCursorRegion(ChartArea& area);

// The module's menus in the layer's bar (1 to 7 titled, the others as submenus), the bar that was
// there kept to be put back.
void InstallModuleMenuBar(ChartArea& area);
void RemoveModuleMenuBar(ChartArea& area);

}  // namespace zq
