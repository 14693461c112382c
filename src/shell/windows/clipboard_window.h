#pragma once

namespace zq {

struct Window;

// Null while it is closed.
inline Window* gClipboardWindow = nullptr;

// Opens it, or gives it to the running process and brings it forward.
void ShowClipboardWindow();
// Has it redrawn when the clipboard has changed.
void UpdateClipboardWindow();
// The whole of its update.
void DrawClipboardWindow();
void CloseClipboardWindow();

}  // namespace zq
