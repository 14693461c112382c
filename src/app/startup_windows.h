#pragma once

namespace zq {

struct Window;

// Replaces gStartWindow, and makes the new one the current window and port.
void OpenStartWindow();

// Shows the splash picture until CloseSplashWindow. The scheduler must have been started.
void CentreSplashWindow();
void DrawSplashPicture(Window* window);

}  // namespace zq
