#pragma once

namespace zq {

struct EventRecord;
struct Window;

// Replaces gStartWindow, and makes the new one the current window and port.
void OpenStartWindow();

// Shows the splash picture until CloseSplashWindow. The scheduler must have been started.
void CentreSplashWindow();
void DrawSplashPicture(Window* window);
// The splash makes way for the first dialog that opening the database brings up.
void DismissSplashBehindDialog(const EventRecord& event);

}  // namespace zq
