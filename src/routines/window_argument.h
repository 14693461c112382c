#pragma once

// A window reaches a method as the number of its id: one that names no window, or no longer does,
// finds nothing.

namespace zq {

struct RoutineCallFrame;
struct Window;

// The window that argument i names; without the argument, the window of the process's running
// form, else of its current operation. Null for a number that names no window.
Window* ResolveWindowArg(RoutineCallFrame& frame, int i);

// The tool bar and tips are no windows of a method's.
bool IsListedWindow(const Window* window);

}  // namespace zq
