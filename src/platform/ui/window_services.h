#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/windows.h"

// Things that the user can do to a window, done by the program.

namespace zq {

bool IsWindowMaximized(const Window* window);
// Only a window with a zoom box obeys. kZoomOut maximises it, and any other part restores it.
void ZoomNativeWindow(Window* window, WindowPart part);
// Where its content lies when it is not maximised; global.
// Nothing here calls this: the shell reads a window's restored place from the window itself.
Rect ScreenRectOfWindowState(const Window* window);
// Lets the window follow the mouse while the button is down.
void StartWindowDrag(Window* window);
// Keys go to the front window, so this selects it.
void SetFocusToWindow(Window* window);

// Post a click at a point in the window's coordinates.
void SendClickToWindow(Window* window, Point point);
void SendClickToControl(const Control* control, Point point);
// Clicks the front window's active button of that title, in any letter case, if it has one.
bool ClickButtonByTitle(std::string_view title);

// Whether they overlap or touch.
bool RectsIntersect(const Rect& a, const Rect& b);
// Whether the rectangle keeps clear of all the window's controls.
bool NoChildInRect(const Window* window, const Rect& rect);

// Lets the user pick one of the texts; nothing after a cancel.
std::optional<int> RunListChoiceDialog(std::string_view title, std::vector<std::string> items);

}  // namespace zq
