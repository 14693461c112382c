#pragma once

#include <cstdint>
#include <functional>

#include "platform/system/four_cc.h"
#include "shell/windows/window_list.h"

// A window may be given a kind, whose procedure then draws it and takes its clicks. Windows with
// the same kind data are shown and hidden together.

namespace zq {

enum class KindMessage {
  kEvent = 1,
  kActivate = 3,
  kUpdate = 4,
  kDeactivate = 6,
  kRedraw = 10,
  kFindDropTarget = 11,
  kDropFeedback = 12,
};

// The event is null unless the message is kEvent.
using KindProc = std::function<void(Window* window, KindMessage message, const EventRecord* event)>;

struct WindowKindEntry {
  FourCC kind = 0;
  KindProc procedure;
  Rect rect;
  bool redrawsWithAll = false;  // gets the kRedraw of RedrawKindWindows
};

void InitWindowKindRegistry();
// Nothing here calls this: no window kind is registered here.
void RegisterWindowKind(WindowKindEntry kind);
// Null when the kind is not registered; its windows then have no procedure.
const WindowKindEntry* FindWindowKind(FourCC kind);

// Null for an unregistered window.
WindowListEntry* SetWindowKind(Window* window, FourCC kind, uint32_t data = 0);
FourCC GetWindowKindOf(const Window* window);
// Nothing here calls this: no code here looks a window up by its kind; owners keep their windows.
Window* FindKindWindow(FourCC kind);

// Sends a message to the window's kind procedure; false when it has no kind. Activating a window
// shows its companions alone.
// Nothing here calls this: no kind procedure is registered here, and the clipboard window is
// drawn by the main event loop.
bool ForEachWindowCallback(KindMessage message, Window* window, const EventRecord* event = nullptr);
// The windows that have a kind, from front to back, until the callback answers true.
void ForEachProgramWindow(const std::function<bool(WindowListEntry&)>& callback);
// Of the windows that have kind data, shows those with this value and hides the others.
void ShowOnlyKind(uint32_t value);
inline void HideAllKindWindows() { ShowOnlyKind(0); }
// Nothing here calls this: with no kind registered, there is no kind window to redraw.
void RedrawKindWindows();

}  // namespace zq
