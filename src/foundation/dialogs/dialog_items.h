#pragma once

#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"

// Shorthands for the items of numbered dialogs and of menus.

namespace zq {

Rect GetDialogItemRect(const Window* dialog, int item);
// Moves the item, with its control, and has both places redrawn.
// Nothing here calls this: no dialog here moves an item once it is shown.
void SetDialogItemRect(Window* dialog, int item, const Rect& rect);
void InvalDialogItem(Window* dialog, int item);
// Frames the item with a thin black line.
// Nothing here calls this: no dialog here frames an item with a line.
void DrawDialogItemLine(Window* dialog, int item);

// Moves and sizes a control without drawing it.
void PlaceControlInRect(Control* control, const Rect& rect);

}  // namespace zq
