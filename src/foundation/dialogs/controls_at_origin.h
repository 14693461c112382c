#pragma once

#include "platform/ui/controls.h"

// For the controls of a window whose content scrolls by a change of origin: they keep the places
// that they have at origin (0, 0).

namespace zq {

// The rectangle is given in the window's present coordinates.
Control* NewControlAtOrigin(Window* window, ControlSpec spec);
void DrawControlsAtOrigin(Window* window);
// Nothing here calls this: the dialogs here draw their controls all at once.
void Draw1ControlAtOrigin(Control* control);

}  // namespace zq
