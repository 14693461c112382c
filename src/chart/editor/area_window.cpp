/*
 * Moves a chart area out of its host's port into a window of its own, runs that window and moves
 * the area back. OpenAreaInOwnWindow saves the display mode, host rectangle and menu bar in
 * area.window, and CloseAreaOwnWindow restores them, so the two must be paired. In between,
 * RunAreaEventLoop takes one event at a time through dispatch, the event procedure, the menus'
 * activation and the cursor region. The close box just ends that loop by changing the area's
 * phase; disposing of the window is left to CloseAreaOwnWindow.
 */
#include "chart/editor/area_window.h"

#include <algorithm>

#include "chart/editor/area_clicks.h"
#include "chart/editor/chart_menus.h"
#include "chart/editor/menu_dispatch.h"
#include "chart/editor/tool_palette.h"
#include "chart/events/area_cursor.h"
#include "chart/events/area_events.h"
#include "chart/events/form_area.h"
#include "chart/module/chart_globals.h"
#include "chart/text/text_records.h"
#include "chart/view/chart_fitting.h"
#include "chart/view/form_scroll_bars.h"
#include "chart/view/rulers.h"
#include "chart/view/scrolling.h"
#include "chart/view/view_layout.h"
#include "chart/window/busy_cursor.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursors.h"
#include "platform/ui/frame.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

constexpr int16_t kOwnWindowScrollBarWidth = 16;
constexpr int16_t kFormScrollBarWidth = 13;
constexpr int kWindowInset = 10;
// The largest signed 32-bit value, so in practice the wait ends with an event and not by time.
constexpr Ticks kSleepForever = 0x7FFFFFFF;
constexpr Ticks kHoverPollTicks = 6;
constexpr int16_t kActivityMenuChoice = 3;

// Menus 1 to 7 get titles in the bar; 8 to 24 open from their items.
constexpr int kLastTitledMenu = kLinksMenu;

// Both rectangles start again from the whole of rect, so nothing of an earlier layout is carried
// into the new one. The zoom history goes too.
void LayoutInPort(ChartArea& area, const Rect& rect) {
  area.hostRect = area.contentRect = rect;
  ComputeContentRect(area);
  LayoutRulerRects(area);
  area.zoomHistory.clear();
}

// The bands, the bars and the view laid out again for the window's port, with nothing drawn
// meanwhile; the view keeps its document position.
void RelayoutInWindow(ChartArea& area, const Rect& rect) {
  // The guard must stand before the empty clip is set, so that what it puts back on return is the
  // caller's clip.
  const ScopedClip clip;
  TbxClipRect({});
  LayoutInPort(area, rect);
  PlaceHorizontalScrollBar(area);
  PlaceVerticalScrollBar(area);
  ClipToAreaView(area);
  RelayoutAreaView(area);
}

// Takes the front window's content as its base, or the saved host rectangle when no window is
// open, so savedHostRect must be set before the call. The base has to be larger than the minimum
// size by more than the inset on both sides; otherwise a fixed 480 by 360 rectangle is used, which
// the inset turns into a window of 460 by 340.
Rect NewWindowBounds(const ChartArea& area) {
  Rect from = area.window.savedHostRect;
  if (const Window* front = TbxFrontWindow()) from = front->ContentRect();
  if (from.Width() <= 2 * kWindowInset + kAreaWindowMinWidth ||
      from.Height() <= 2 * kWindowInset + kAreaWindowMinHeight)
    from = Rect::FromSize({40, 60}, 480, 360);
  return from.Moved(0, kWindowTitleBarHeight / 2).Inset(kWindowInset);
}

// Without the test of window, a null window would match ownWindow while that is null too, and
// count as the area's window.
bool IsAreaWindow(const ChartArea& area, const Window* window) {
  return window && window == area.ownWindow;
}

// A click on the area's window while it is behind just brings it to the front and is used up by
// that. In front, the scroll bars are asked first, and what they refuse goes to the area's parts.
void ClickInAreaWindowContent(ChartArea& area, const EventRecord& event, Window* window) {
  if (!IsAreaWindow(area, window)) return;
  if (TbxFrontWindow() != window) {
    TbxSelectWindow(window);
    return;
  }
  // TbxGlobalToLocal works in the current port, so the port is set before the point is converted.
  TbxSetPort(window);
  const Point local = TbxGlobalToLocal(event.where);
  if (!ClickInScrollBar(area, window, local)) UpdateAreaRegion(area, local);
}

// While nothing happens: the caret of the text being typed in blinks, the rulers' markers and
// the band follow the mouse.
void IdleAreaWindow(ChartArea& area) {
  if (area.ownWindow && TbxFrontWindow() == area.ownWindow &&
      (area.settings.hRulerShown || area.settings.vRulerShown)) {
    const ScopedPort port(area.ownWindow);
    UpdateRulerMarkers(area, TbxGetMouse(), true, false, true, false);
  }
  // editedText may point to an object whose data is not TextData; get_if then gives null and no
  // caret is drawn.
  if (area.editedText && area.ownWindow && TbxFrontWindow() == area.ownWindow)
    if (TextData* text = std::get_if<TextData>(&area.editedText->data)) {
      const ScopedPort port(area.ownWindow);
      // The caret is drawn outside an update, so it is clipped to the view to keep it off the
      // rulers and bars.
      const ScopedClip clip;
      ClipToAreaView(area);
      IdleTextRecord(text->text.get());
    }
  TrackAreaHover(area);
}

// Compares the front window's kind with the one seen last, so the menus are switched on a change
// and not after each event. With no window in front the last state stands.
void UpdateAreaActivation(ChartArea& area) {
  const Window* front = TbxFrontWindow();
  if (!front) return;
  const int16_t kind = IsAreaWindow(area, front) ? kAreaWindowKind : int16_t(front->windowKind);
  if (kind == area.window.frontWindowKind) return;
  area.window.frontWindowKind = kind;
  SetAreaMenusActive(area, kind == kAreaWindowKind);
}

}  // namespace

void InstallModuleMenuBar(ChartArea& area) {
  // Saved before the test of gChart, because RemoveModuleMenuBar puts this bar back without asking
  // whether any menus were inserted.
  area.window.savedMenuBar = TbxGetMenuBar();
  if (!gChart) return;
  // Menus are counted from 1, and an empty slot is skipped. The Arrange and View menus get titles
  // whatever their numbers; the range test covers the others that do.
  for (int menu = 1; menu <= kChartMenuCount; ++menu) {
    if (Menu* layer = gChart->menus[size_t(menu)])
      TbxInsertMenu(layer, menu <= kLastTitledMenu || menu == kArrangeMenu || menu == kViewMenu
                               ? kAtEndOfMenuBar
                               : kAsSubmenu);
  }
  TbxDrawMenuBar();
}

void RemoveModuleMenuBar(ChartArea& area) {
  TbxSetMenuBar(area.window.savedMenuBar);
  TbxDrawMenuBar();
}

void OpenAreaInOwnWindow(ChartArea& area) {
  // Going on with a window already open would overwrite the saved mode and rectangle with the
  // window's own.
  if (area.ownWindow) return;
  // Remembers whether the area had the menus already. If not, it takes them here, and
  // CloseAreaOwnWindow gives them up again.
  area.window.ownedMenusBefore = AreaOwnsMenus(area);
  if (!area.window.ownedMenusBefore && gChart) {
    gChart->activeArea = &area;
    area.active = true;
  }
  // These saves come before displayMode is changed and before LayoutInPort replaces hostRect;
  // NewWindowBounds also reads the saved rectangle.
  area.window.savedDisplayMode = area.displayMode;
  area.window.savedHostRect = area.hostRect;
  area.displayMode = AreaDisplayMode::kOwnWindow;
  RefreshAreaControls(area);
  InstallModuleMenuBar(area);
  SetAreaMenuItemText(area, kChartFileMenu, kFileOwnWindowItem, kTextCloseOwnWindow);
  SetAreaMenuItemEnabled(area, kViewMenu, 1, false);
  area.scrollBarWidth = kOwnWindowScrollBarWidth;
  // Made invisible, so that the bands, bars and view are in place before TbxShowWindow brings it
  // up.
  area.ownWindow = TbxNewCWindow({.bounds = NewWindowBounds(area),
                                  .title = area.name.empty() ? "Chart" : area.name.ToString(),
                                  .visible = false,
                                  .hasCloseBox = true});
  area.EnterPhase(AreaPhase::kInOwnWindow);
  area.ownWindow->windowKind = kAreaWindowKind;
  // Height stands before width, in the order top, left, bottom, right of a Rect.
  area.ownWindow->sizeLimits = {kAreaWindowMinHeight, kAreaWindowMinWidth, 32000, 32000};
  TbxSetPort(area.ownWindow);
  // Laid out once before the scroll bars exist, and again by RelayoutInWindow, which places them.
  LayoutInPort(area, area.ownWindow->portRect);
  HideFormScrollBars(area);
  NewAreaScrollBars(area, area.ownWindow);
  RelayoutInWindow(area, area.ownWindow->portRect);
  TbxShowWindow(area.ownWindow);
  TbxSelectWindow(area.ownWindow);
  // Set by hand to match the window just selected, so the first UpdateAreaActivation finds no
  // change and leaves the menus alone.
  area.window.frontWindowKind = kAreaWindowKind;
  area.window.menusActive = true;
  SetAreaMenuItemStates(area);
}

void CloseAreaOwnWindow(ChartArea& area) {
  if (!area.ownWindow) return;
  area.displayMode = area.window.savedDisplayMode;
  RemoveModuleMenuBar(area);
  SetAreaMenuItemText(area, kChartFileMenu, kFileOwnWindowItem, kTextOpenOwnWindow);
  SetAreaMenuItemEnabled(area, kViewMenu, 1, true);
  // The port is moved to the host's before the window goes, so that drawing does not continue in a
  // disposed port.
  if (area.hostPort) TbxSetPort(area.hostPort);
  TbxHideWindow(area.ownWindow);
  TbxDisposeWindow(area.ownWindow);  // and its scroll bars with it
  area.ownWindow = nullptr;
  area.EnterPhase(area.PhaseAfterOwnWindow());
  // The bars were disposed of with the window; the pointers are cleared before the layout and
  // RestoreFormScrollBars run.
  area.hScrollBar = area.vScrollBar = nullptr;
  area.scrollBarWidth = kFormScrollBarWidth;
  // A compact area keeps just the top left corner of the saved rectangle and takes the minimum
  // window size.
  Rect rect = area.window.savedHostRect;
  if (area.displayMode == AreaDisplayMode::kCompact)
    rect = Rect::FromSize(rect.TopLeft(), kAreaWindowMinWidth, kAreaWindowMinHeight);
  LayoutInPort(area, rect);
  // LayoutInPort took the whole rectangle as content. An area in a form starts from
  // GetAreaContentRect instead, so the two steps that build on contentRect run again.
  if (!area.options.inWindow) {
    // Back in its form: the frame and the band are round its content again.
    area.contentRect = GetAreaContentRect(area);
    ComputeContentRect(area);
    LayoutRulerRects(area);
  }
  RestoreFormScrollBars(area);
  if (area.hostPort) TbxInvalRect(rect);
  // The menus are given up if opening the window took them and no other area has become the active
  // one since.
  if (!area.window.ownedMenusBefore && gChart && gChart->activeArea == &area) {
    gChart->activeArea = nullptr;
    area.active = false;
  }
}

// Both loop conditions are tested before each wait, so an event that ends the loop still gets the
// rest of its pass. A wait without an event does the idle work and skips the notification.
void RunAreaEventLoop(ChartArea& area) {
  area.EnterPhase(AreaPhase::kLoopRunning);
  Region cursorRegion = ComputeCursorRegion(area);
  while (area.loopRunning() && area.ownWindow) {
    EventRecord event;
    if (!TbxWaitNextEvent(kEveryEvent, event, IdleSleepTime(area))) {
      IdleAreaWindow(area);
      // The layer's wait does not wake on leaving the region, so the loop looks itself.
      if (!cursorRegion.Contains(TbxGetGlobalMouse())) cursorRegion = ComputeCursorRegion(area);
      continue;
    }
    // Cleared before dispatch, so NotifyEventProcedure does not see a code left by an earlier
    // event.
    area.eventCode = AreaEventCode::kNone;
    DispatchAreaWindowEvent(area, event);
    NotifyEventProcedure(area);
    UpdateAreaActivation(area);
    cursorRegion = ComputeCursorRegion(area);
  }
  EndAreaEventLoop(area);
}

// Changes the phase just while the loop runs, so the call RunAreaEventLoop makes on its way out
// does nothing when the close box has already ended it.
void EndAreaEventLoop(ChartArea& area) {
  if (area.loopRunning()) area.EnterPhase(AreaPhase::kInOwnWindow);
}

// Sets the cursor and returns the global region in which that choice holds; once the mouse leaves
// it, the loop calls again. Over the visible view that is the view itself, elsewhere the plane
// without it. Where the mouse position makes no difference, as when suspended or behind a dialog,
// it is the whole plane.
Region ComputeCursorRegion(ChartArea& area) {
  const Region plane(Rect{-32000, -32000, 32000, 32000});
  const Window* front = TbxFrontWindow();
  if (area.suspended() || !front) return plane;
  if (front->windowKind == kDialogWindowKind) {
    TbxSetCursor(kArrowCursor);
    return plane;
  }
  if (!IsAreaWindow(area, front)) return plane;
  // Cut to the port and to the shown part of the window, so a stretch of the view covered by
  // another window does not get the tool's cursor.
  const Region visible = Region(front->ToGlobal(area.viewRect.Intersection(front->portRect)))
                             .Intersection(front->shownRgn);
  if (visible.Contains(TbxGetGlobalMouse())) {
    SetToolCursor(area);
    return visible;
  }
  TbxSetCursor(kArrowCursor);
  return plane.Difference(visible);
}

void DispatchAreaWindowEvent(ChartArea& area, const EventRecord& event) {
  switch (event.what) {
    case kMouseDown: HandleAreaMouseDown(area, event); break;
    case kKeyDown:
    case kAutoKey:
      if (area.ownWindow) TbxSetPort(area.ownWindow);
      HandleAreaKeyDown(area, int32_t(event.message), event.modifiers);
      break;
    case kUpdateEvent:
      if (IsAreaWindow(area, event.window)) {
        UpdateAreaWindow(area, event.window);
      } else if (event.window) {
        // The empty pair clears the window's update region; without it the same update event would
        // keep coming back.
        TbxBeginUpdate(event.window);
        TbxEndUpdate(event.window);
      }
      break;
    case kActivateEvent:
      if (event.window) ActivateAreaWindow(area, event.modifiers & kActiveFlag, event.window);
      break;
    default: break;
  }
}

void HandleAreaMouseDown(ChartArea& area, const EventRecord& event) {
  const WindowHit hit = TbxFindWindow(event.where);
  switch (hit.part) {
    case WindowPart::kMenuBar: {
      if (gChart) gChart->activity = kActivityMenuChoice;
      const MenuChoice choice = TbxMenuSelect(event.where);
      if (area.ownWindow) TbxSetPort(area.ownWindow);
      if (choice) DispatchMenuKeyResult(area, choice.Packed());
      // The title stays highlighted until the command has run, and is cleared even when nothing
      // was chosen.
      TbxHiliteMenu(0);
      break;
    }
    case WindowPart::kContent:
      if (gChart) RecordClick(gChart->clicks, uint32_t(event.when), event.where);
      ClickInAreaWindowContent(area, event, hit.window);
      break;
    case WindowPart::kDrag: DragAreaWindow(area, hit.window, event.where); break;
    case WindowPart::kGrow:
      if (!IsAreaWindow(area, hit.window)) break;
      // With neither scroll bar shown no grow icon is drawn, so the corner belongs to the content
      // and a press there is an ordinary click.
      if (!area.settings.hScrollBarShown && !area.settings.vScrollBarShown) {
        if (gChart) RecordClick(gChart->clicks, uint32_t(event.when), event.where);
        ClickInAreaWindowContent(area, event, hit.window);
      } else {
        GrowAreaWindow(area, hit.window, event.where);
      }
      break;
    case WindowPart::kGoAway:
      if (IsAreaWindow(area, hit.window) && TbxTrackGoAway(hit.window, event.where))
        CloseAreaWindow(area, hit.window);
      break;
    case WindowPart::kZoomIn:
    case WindowPart::kZoomOut:
      if (IsAreaWindow(area, hit.window) && TbxTrackBox(hit.window, event.where, hit.part))
        ZoomAreaWindow(area, hit.window, hit.part);
      break;
    default: break;
  }
}

// A size of zero from TbxGrowWindow means the size did not change. The old rectangle is
// invalidated before the window is resized, the new one by RelayoutAfterResize.
void GrowAreaWindow(ChartArea& area, Window* window, Point global) {
  const Rect limits{kAreaWindowMinHeight, kAreaWindowMinWidth, 32000, 32000};
  const Point size = TbxGrowWindow(window, global, limits);
  if (size.h == 0 && size.v == 0) return;
  TbxSetPort(window);
  TbxInvalRect(window->portRect);
  TbxSizeWindow(window, std::max(size.h, kAreaWindowMinWidth),
                std::max(size.v, kAreaWindowMinHeight));
  RelayoutAfterResize(area);
}

void RelayoutAfterResize(ChartArea& area) {
  // Returns before BeginBusyCursor, so each begin keeps its matching end.
  if (!area.ownWindow) return;
  BeginBusyCursor(area);
  TbxSetPort(area.ownWindow);
  TbxInvalRect(area.ownWindow->portRect);
  RelayoutInWindow(area, area.ownWindow->portRect);
  // Charts placed to fill the view follow its new size.
  ClickInArea(area, kFitToView);
  EndBusyCursor(area);
}

void UpdateAreaWindow(ChartArea& area, Window* window) {
  TbxSetPort(window);
  // Until TbxEndUpdate, drawing is limited to the part that needs it, so the contents can be drawn
  // whole. RestoreAreaAfterUpdate waits until that limit is lifted.
  TbxBeginUpdate(window);
  BeginBusyCursor(area);
  DrawAreaWindowContents(area, window->portRect);
  EndBusyCursor(area);
  TbxEndUpdate(window);
  RestoreAreaAfterUpdate(area);
}

void DrawAreaWindowContents(ChartArea& area, const Rect& rect) {
  TbxEraseRect(rect);
  const AreaDocumentSettings& s = area.settings;
  if (s.hScrollBarShown || s.vScrollBarShown) {
    // The grow icon also draws the outlines of the scroll bars' strips, so it comes before the
    // bars.
    if (area.ownWindow) TbxDrawGrowIcon(area.ownWindow);
    if (s.hScrollBarShown) ShowOrDrawControl(area, area.hScrollBar);
    if (s.vScrollBarShown) ShowOrDrawControl(area, area.vScrollBar);
    if (s.zoomBoxShown && s.hScrollBarShown) DrawZoomBox(area);
  }
  DrawToolStrip(area);
  DrawAreaContents(area, rect);
}

// Showing a hidden control also draws it; one already visible has to be drawn explicitly.
void ShowOrDrawControl(ChartArea&, Control* control) {
  if (!control) return;
  if (control->visible)
    TbxDraw1Control(control);
  else
    TbxShowControl(control);
}

// A bar takes the click if it is visible, contains the point and TbxFindControl names a part of
// it. An inactive bar has no such part, so the answer is false and the caller passes the click on
// to UpdateAreaRegion.
bool ClickInScrollBar(ChartArea& area, Window* window, Point point) {
  for (Control* bar : {area.hScrollBar, area.vScrollBar}) {
    if (!bar || !bar->visible || !bar->rect.Contains(point)) continue;
    const ControlHit hit = TbxFindControl(point, window);
    if (hit.control != bar || hit.part == kNoPart) continue;
    TrackAreaScrollBar(area, bar, hit.part, point);
    return true;
  }
  return false;
}

void DragAreaWindow(ChartArea&, Window* window, Point global) { TbxDragWindow(window, global); }

void ZoomAreaWindow(ChartArea& area, Window* window, WindowPart part) {
  TbxSetPort(window);
  TbxEraseRect(window->portRect);
  TbxInvalRect(window->portRect);
  TbxZoomWindow(window, part);
  RelayoutAfterResize(area);
}

// The window is not disposed of here, because the rest of the loop's pass, such as
// UpdateAreaActivation and ComputeCursorRegion, still looks at it.
void CloseAreaWindow(ChartArea& area, Window* window) {
  if (IsAreaWindow(area, window) && area.displayMode == AreaDisplayMode::kOwnWindow)
    EndAreaEventLoop(area);
}

// Any window is highlighted, but the menu items are refreshed just when the area's own window
// becomes active.
void ActivateAreaWindow(ChartArea& area, bool active, Window* window) {
  HiliteAreaWindow(area, window, active);
  if (active && IsAreaWindow(area, window)) SetAreaMenuItemStates(area);
}

void HiliteAreaWindow(ChartArea& area, Window* window, bool active) {
  TbxHiliteWindow(window, active);
  if (!IsAreaWindow(area, window)) return;
  // The bars of a window behind are drawn inactive, and take no clicks.
  for (Control* bar : {area.hScrollBar, area.vScrollBar})
    if (bar) TbxHiliteControl(bar, active ? kNoPart : kControlInactive);
  if (area.settings.hScrollBarShown || area.settings.vScrollBarShown) TbxDrawGrowIcon(window);
}

void SetAreaSuspended(ChartArea& area, int32_t resume) {
  // Bit 0 tells resume from suspend: 1 or 3 resumes, 0 or 2 suspends. The flag is set first,
  // because the activation on the next line reads it.
  area.window.suspended = !(resume & 1);
  if (Window* front = TbxFrontWindow()) ActivateAreaWindow(area, !area.suspended(), front);
}

void SetAreaMenusActive(ChartArea& area, bool active) {
  if (area.window.menusActive == active) return;
  for (int item : {4, 5, 10, 11}) SetAreaMenuItemEnabled(area, kChartFileMenu, item, active);
  // When another window comes to the front, Undo follows the area's undo record, and Cut to Clear
  // are enabled without a look at the area's selection.
  if (!active) {
    SetAreaMenuItemEnabled(area, kChartEditMenu, kEditUndoItem, area.undo.kind != UndoKind::kNone);
    for (int item = kEditCutItem; item <= kEditClearItem; ++item)
      SetAreaMenuItemEnabled(area, kChartEditMenu, item, true);
  }
  SetAreaMenuItemEnabled(area, kChartEditMenu, kEditDuplicateItem, active);
  SetAreaMenuItemEnabled(area, kChartEditMenu, kEditSelectAllItem, active);
  // Item 0 stands for the menu as a whole, which changes how its title looks; hence the bar is
  // drawn again below.
  for (int menu = kTextMenu; menu <= kLinksMenu; ++menu)
    SetAreaMenuItemEnabled(area, menu, 0, active);
  if (area.displayMode == AreaDisplayMode::kOwnWindow) {
    TbxHiliteMenu(0);
    TbxDrawMenuBar();
  }
  area.window.menusActive = active;
}

// The tests run from the strongest claim to the weakest. Shown rulers allow no sleep, as their
// markers follow the mouse. Edited text wakes the loop twice in each caret interval, so with an
// interval of 32 ticks the wait is 16 and a blink is late by no more than about half.
Ticks IdleSleepTime(const ChartArea& area) {
  if (area.suspended()) return kSleepForever;
  if (area.settings.hRulerShown || area.settings.vRulerShown) return 0;
  if (area.editedText) return TbxGetCaretTime() / 2;
  // The layer's wait takes no mouse region to wake on, so while the window is in front the loop
  // looks at the mouse now and then: for the cursor and the band's hover.
  if (area.ownWindow && TbxFrontWindow() == area.ownWindow) return kHoverPollTicks;
  return kSleepForever;
}

}  // namespace zq
