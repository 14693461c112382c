#pragma once

// Dialogs that run beside the main event loop, which offers each event to them first.

#include <functional>

#include "platform/graphics/geometry.h"
#include "platform/text/pstring.h"
#include "shell/windows/window_kinds.h"

namespace zq {

struct DialogRecord;
struct EventRecord;
struct Menu;
struct Window;

// True when it has taken the event.
using ModalHandler = std::function<bool(DialogRecord&, EventRecord&)>;

// Closing a dialog takes it out of the registry too.
void RegisterModalWindow(DialogRecord& dialog, ModalHandler handler);
void UnregisterModalWindow(DialogRecord& dialog);
DialogRecord* FindModalWindowRecord(const Window* window);

// True when a registered window has taken the event.
bool DispatchModalWindowEvent(EventRecord& event, bool allowMenuBar);
void SendIdleToModalWindows();

// The first visible window that is no palette, else the front window.
Window* FrontVisibleWindow();

void SetMenuItemEnabled(Menu* menu, int item, bool enabled);

// The text that the program's table of places gives for a point, else the one for no place.
// Nothing here calls this: no window here shows the text stored for a place on the screen.
Str255 FindPositionString(Point point);

// A window kind procedure for the dialogs that run beside the main event loop.
// Nothing here calls this: no window kind is registered with it.
void ModalKindProc(Window* window, KindMessage message, const EventRecord* event);

}  // namespace zq
