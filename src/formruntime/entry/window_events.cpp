#include "formruntime/entry/window_events.h"

#include <algorithm>

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/display/entry_geometry.h"
#include "formruntime/entry/display/entry_redraw.h"
#include "formruntime/entry/display/value_watch.h"
#include "formruntime/entry/entry_dispatch.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/input/edit_menu.h"
#include "formruntime/entry/input/form_clicks.h"
#include "formruntime/entry/input/validation.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/methods/form_event_runner.h"
#include "formruntime/entry/page/object_scroll_bars.h"
#include "formruntime/entry/records/record_sync.h"
#include "platform/ui/controls.h"
#include "platform/ui/sound.h"
#include "platform/ui/windows.h"
#include "shell/process/scheduler.h"
#include "shell/windows/clipboard_window.h"
#include "shell/windows/window_chrome.h"

namespace zq {
namespace {

// Activation can arrive deep inside other work; with less stack than this no method is started.
constexpr int kStackForActivationMethods = 15000;

// The least and the most that the window may measure, as top left and bottom right.
Rect AllowedSizes(const EntryState& state) {
  const FormSizeLimits& limits = state.formSizeLimits;
  Rect sizes{limits.minHeight, limits.minWidth, limits.maxHeight, limits.maxWidth};
  if (!state.startFacts.widthResizable) sizes.left = sizes.right = state.storedWindowRect.Width();
  if (!state.startFacts.heightResizable) sizes.top = sizes.bottom = state.storedWindowRect.Height();
  return sizes;
}

void FollowWindowSize(EntryState& state) {
  ConstrainEntryWindowSize(state);
  RecomputeEntryArea(state);
  InvalidateEntryWindow(state);
}

// True when the user changed the size.
bool TrackResize(Window* window, const EventRecord& event, WindowPart part, const Rect& sizes) {
  if (part == WindowPart::kGrow) {
    const Point size = TbxGrowWindow(window, event.where, sizes);
    if (size == Point{}) return false;
    TbxSizeWindow(window, size.h, size.v);
  } else {
    if (!TbxTrackBox(window, event.where, part)) return false;
    TbxZoomWindow(window, part);
  }
  return true;
}

void HandleResizeClick(EntryContext& context, const WindowHit& hit) {
  EntryState& state = context.state;
  if (hit.window == state.window) {
    if (TrackResize(hit.window, context.event, hit.part, AllowedSizes(state)))
      FollowWindowSize(state);
  } else if (hit.window == gClipboardWindow) {
    const ScopedPort port(hit.window);
    if (TrackResize(hit.window, context.event, hit.part, hit.window->sizeLimits)) {
      TbxInvalRect(hit.window->portRect);
    }
  } else if (ForwardToWindowEntry(hit.window, context.event)) {
    RefreshEntryRecord(state);
  }
}

void RunCloseBoxMethod(EntryState& state) {
  const auto& levels = EntryProcess().programWindows;
  const int16_t method = levels.empty() ? 0 : FindMethodByName(levels.back().closeBoxMethod);
  if (method == 0 || !MayRunProjectMethod(method)) return;
  CheckCurrentEntryValue(state);
  UseFormLevel(state);
  BeginValueWatch(LevelOf(state));
  SnapshotRecordState(state);
  {
    const ScopedValue object(EntryProcess().methodObject, std::nullopt);
    const ScopedEntryWindow window(state);
    CallProjectMethodByNumber(method, {.entryState = &state});
  }
  SyncEntryWithRecord(state);
  UseFormLevel(state);
  DrawObjectValue(state, LevelOf(state));
}

void HandleCloseBoxClick(EntryContext& context, Window* window) {
  EntryState& state = context.state;
  if (window != state.window && window != gClipboardWindow) return;
  if (!TbxTrackGoAway(window, context.event.where)) return;
  if (window != state.window) {
    CloseClipboardWindow();
  } else if (!state.IsDialog()) {
    RunCloseBoxMethod(state);
  } else if (CheckCurrentEntryValue(state)) {
    state.EndBy(StandardAction::kCancel);
  }
}

void ActivateCurrentArea(EntryState& state, bool active) {
  if (!IsAreaObject(state.currentObject)) return;
  VariableObjectRecord& area = *state.currentObject->AsVariable();
  if (area.hasFocus != active) {
    SendAreaEvent(state, area, active ? AreaEvent::kSelect : AreaEvent::kDeselect);
  }
  area.hasFocus = active;
}

void ActivateControls(EntryState& state, bool active) {
  const int hilite = active ? kNoPart : kControlInactive;
  TbxClipRect(state.windowRect);
  TbxHiliteControl(state.verticalScrollBar, hilite);
  TbxHiliteControl(state.horizontalScrollBar, hilite);
  TbxClipRect(state.contentRect);
  for (Control* control : PageControls(state)) TbxHiliteControl(control, hilite);
  if (TextEdit* edit = state.CurrentTextEdit()) {
    const ScopedEditColours colours(state);
    active ? TbxTEActivate(edit) : TbxTEDeactivate(edit);
  }
}

}  // namespace

void HandleEntryMouseDown(EntryContext& context) {
  EntryState& state = context.state;
  const Point where = context.event.where;
  const WindowHit hit = TbxFindWindow(where);
  switch (hit.part) {
    case WindowPart::kMenuBar: HandleEntryMenuChoice(state, TbxMenuSelect(where)); break;
    case WindowPart::kSystemWindow: TbxSystemClick(context.event, hit.window); break;
    case WindowPart::kContent: HandleEntryContentClick(context); break;
    case WindowPart::kDrag:
      if (state.window->windowKind == kModalWindowKind && hit.window != state.window) {
        TbxSysBeep();
      } else {
        TbxDragWindow(hit.window, where);
      }
      break;
    case WindowPart::kGrow:
    case WindowPart::kZoomIn:
    case WindowPart::kZoomOut: HandleResizeClick(context, hit); break;
    case WindowPart::kGoAway: HandleCloseBoxClick(context, hit.window); break;
    case WindowPart::kDesk: break;
  }
}

void ActivateEntry(EntryContext& context) {
  EntryState& state = context.state;
  if (context.event.window != state.window) {
    ForwardToWindowEntry(context.event.window, context.event);
    return;
  }
  const bool active = context.event.Has(kActiveFlag);
  RefreshEntryRecord(state);
  TbxClipRect(state.window->portRect);
  if (state.showOptions.hasScrollBars && state.window->windowKind != kModalWindowKind)
    DrawGrowBox();
  ActivateCurrentArea(state, active);
  ActivateControls(state, active);

  if (CheckStackSpace() <= kStackForActivationMethods) return;
  ClearEntryModifiedMarks(state);
  RunFormEvent(state, nullptr, active ? FormEvent::kActivate : FormEvent::kDeactivate);
}

void ConstrainEntryWindowSize(EntryState& state) {
  const Rect sizes = AllowedSizes(state);
  const Rect& port = state.window->portRect;
  const int width = std::min(std::max(port.Width(), sizes.left), sizes.right);
  const int height = std::min(std::max(port.Height(), sizes.top), sizes.bottom);
  if (width != port.Width() || height != port.Height()) TbxSizeWindow(state.window, width, height);
}

bool ForwardToWindowEntry(const Window* window, EventRecord& event) {
  EntryState* entry = EntryOfProcessWindow(window);
  if (!entry || !entry->entryRunning()) return false;
  DispatchEntryEvent(*entry, event);
  return true;
}

}  // namespace zq
