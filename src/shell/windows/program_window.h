#pragma once

#include <cstdint>
#include <string_view>

#include "platform/graphics/geometry.h"

namespace zq {

struct Cursor;
struct Window;
struct WindowSpec;

// Per process: the window that the current operation draws in.
inline Window* gCurrentWindow = nullptr;
// The user process's own window, parked off screen.
inline Window* gStartWindow = nullptr;
inline Window* gSplashWindow = nullptr;
inline Window* gToolBarWindow = nullptr;  // null while the tool bar is hidden
// A tip or pop-up list, which any click outside it closes.
inline Window* gTransientWindow = nullptr;

// Asks for a window's usual place.
inline constexpr Rect kNoRect{};

// A window of the running process, kept within reach in the frame. Null when it cannot be made.
Window* NewProgramWindow(const WindowSpec& spec);

int GetTitleBarHeight();
inline int GetWindowStaggerStep() { return 20; }
// The content of a document window that fills the frame.
Rect StandardWindowRect();
// Moves a window's content, and cuts it where it must, so that the window and its title bar lie
// below the menu bar and the tool bar. Without a screen it becomes 0, 0, 200, 200.
void DefaultWindowRect(Rect& rect);

// Redraws the title bar only when the title is another.
void RefreshWindowTitleAlways(Window* window, std::string_view title);

// Does nothing while the front window is another process's.
void SetCursorIfOwnProcess(const Cursor& cursor);

// Disposes of the splash window if it is shown.
void CloseSplashWindow();

// Keeps two texts that say what the process is doing and, unless it shows no messages, sets the
// status cursor.
// Nothing here calls this: no operation here says what it is doing with the status cursor.
void ShowStatusTexts(std::string_view first, std::string_view second);
// Nothing here calls this: no operation here says what it is doing with the status cursor.
void ShowDefaultStatusTexts();
// Sets the cursor that the process set last, unless it shows no messages.
void SetArrowCursor();

}  // namespace zq
