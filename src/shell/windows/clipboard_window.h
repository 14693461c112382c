#pragma once

namespace zq {

struct Window;

// Null while it is closed.
inline Window* gClipboardWindow = nullptr;

// The whole of its update.
void DrawClipboardWindow();
void CloseClipboardWindow();

}  // namespace zq
