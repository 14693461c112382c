#pragma once

#include "platform/graphics/geometry.h"

namespace zq {

struct Window;

// The window's content in global coordinates; for a zoomed one, where it would go back to.
Rect GetWindowGlobalRect(const Window* window);
// Whether a window with this content would have some of its title bar in the frame.
bool TitleStripInFrame(const Rect& content);

}  // namespace zq
