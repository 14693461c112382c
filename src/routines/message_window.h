#pragma once

// Where a method's messages go: the top window that the process opened for itself, written into
// like a terminal from a text cursor; without one, a framed box in the current window.

namespace zq {

struct Window;

struct MessageCursor {
  const Window* window = nullptr;  // the cursor belongs to this window
  int column = 0;                  // pixels from the left
  int line = 0;                    // pixels from the top, of the line's top
};

// The process's message window, or null.
Window* ProcessMessageWindow();
// The cursor of that window: back at the top left when the window changed.
MessageCursor& MessageCursorOf(const Window* window);
void ResetMessageCursor(const Window* window);

}  // namespace zq
