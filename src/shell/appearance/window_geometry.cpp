/*
 * Works out where a window's content belongs and whether its title bar could be reached.
 */
#include "shell/appearance/window_geometry.h"

#include "platform/ui/frame.h"
#include "platform/ui/windows.h"

namespace zq {

Rect GetWindowGlobalRect(const Window* window) {
  // An empty restoredRect means that the window is not zoomed.
  return window->restoredRect.IsEmpty() ? window->ContentRect() : window->restoredRect;
}

bool TitleStripInFrame(const Rect& content) {
  // For content with its top at 100, the strip runs from 85 to 95, and 10 pixels in from either
  // side.
  const Rect strip{content.top - 15, content.left + 10, content.top - 5, content.right - 10};
  return strip.Intersects(GetFrameClientRect());
}

}  // namespace zq
