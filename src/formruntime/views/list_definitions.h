#pragma once

#include "platform/ui/list_box.h"

// The cell-drawing procedures of the list boxes of dialog views, by definition id, counted by the
// lists that use them: the procedure is installed by the first list of an id and goes with the
// last. Id 0 is the layer's own drawing of a cell's text.

namespace zq::views {

void RegisterListDefinition(int16_t id, ListCellProc draw);
void UnregisterListDefinition(int16_t id);
// Empty for an id that no list uses.
ListCellProc ListDefinition(int16_t id);
int ListDefinitionUseCount(int16_t id);

}  // namespace zq::views
