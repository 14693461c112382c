#pragma once

#include "forms/lists/list_object.h"

namespace zq {

// Both draw where the list was last laid out: its visible rows, or the closed box of a pop-up list.
void RedrawListRows(ListObject& list);
void DrawListPopUpBox(ListObject& list);

}  // namespace zq
