#pragma once

#include "platform/ui/windows.h"

// What each window definition looks like, and where its parts lie. All is global.

namespace zq::layer {

inline constexpr int kWindowBorder = 1;
inline constexpr int kGrowBoxSize = 15;

struct WindowStyle {
  int titleHeight = 0;  // with the upper border; 0: no title bar
  bool resizable = false;
  bool zoomable = false;
  bool modal = false;
  bool takesHighlight = false;
  bool castsShadow = true;
};
WindowStyle StyleOf(const Window& window);

// Empty for a part that the window lacks.
Rect TitleBarRect(const Window& window);
Rect CloseBoxRect(const Window& window);
Rect ZoomBoxRect(const Window& window);
Rect GrowBoxRect(const Window& window);

// Draws border and title bar in the current port.
void PaintWindowFrame(const Window& window, WindowPart pressedPart);

}  // namespace zq::layer
