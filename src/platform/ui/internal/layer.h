#pragma once

#include "platform/ui/traps.h"

// What the files of this folder share and the program does not see.

namespace zq {

class Backend;
struct Input;

namespace layer {

// The layer's own versions of the replaceable routines.
bool WaitNextEvent(EventMask mask, EventRecord& event, Ticks sleep);
bool GetNextEvent(EventMask mask, EventRecord& event);
bool EventAvail(EventMask mask, EventRecord& event);
bool StillDown();
bool WaitMouseUp();
KeyMap GetKeys();
void SystemTask();
Window* NewWindow(const WindowSpec& spec);
void CloseWindow(Window* window);
void ShowWindow(Window* window);
void HideWindow(Window* window);
void SelectWindow(Window* window);
Window* FrontWindow();
void BeginUpdate(Window* window);
void EndUpdate(Window* window);
void InvalRect(const Rect& rect);
void InvalRgn(const Region& region);
void DrawMenuBar();
void HiliteMenu(int id);
void SetCursor(const Cursor& cursor);
int ModalDialog(const ModalFilter& filter);
int TrackControl(Control* control, Point start, const ControlAction& action);

// The frame.
Backend* FrameBackend();  // null without a frame
// A port over the frame, for the layer's own drawing.
Port* ChromePort();
void ResizeFrame(Point size);
void SetFrameFocused(bool focused);
// Presents unless that was done a moment ago.
void PresentFrameSoon();

// Events.
void ResetEvents();
// Takes the desktop's input in without acting on it.
void CollectInput();
void PostActivation(Window* deactivated, Window* activated);
void ForgetEventsOf(const Window* window);
Modifiers LatestKeyModifiers();
// How often the user or the desktop has asked to close the frame.
int CloseRequestCount();
// While an open menu has the pointer, windows see neither clicks nor the wheel.
inline bool gMenuHasPointer = false;
int TakeWheelNotches();

// Windows.
void CloseAllWindows();
// Ties every window to the frame's new pixels and paints all anew.
void RepaintAllWindows();
Window* WindowNeedingUpdate();
bool NeedsUpdate(const Window* window);
void SetWindowContentRect(Window* window, const Rect& global, bool update);
void DrawWindowFrame(Window* window, WindowPart pressedPart = WindowPart::kDesk);

// Moving, resizing and zooming by the user. Each answers whether it has used the input up.
bool BeginWindowGesture(Point where, Ticks when);

bool EndWindowGesture(Point where);
// Follows the mouse, or shows by the cursor what a press would do.
void ContinueWindowGesture(Point where);
void CancelWindowGesture();
// Dialogs and notices keep their place about the middle; other windows stay within reach.
void FollowFrameSize(Point growth);
Window* LatestResizedWindow();
// While set, no other window can be handled.
inline Window* gExclusiveWindow = nullptr;

// Menus.
void DisposeAllMenus();
void RepaintMenuBar();

// Cursors.
const Cursor& ProgramCursor();
// Takes the place of the program's cursor, as over a window's edge.
void OverrideCursor(std::optional<CursorShape> shape);
void ResetCursor();

void ResetScrap();
void NoteMouseForBalloon(Point global);

}  // namespace layer
}  // namespace zq
