#pragma once

#include "formruntime/entry/entry_state.h"
#include "platform/ui/menus.h"

namespace zq {

// Enables the items of the Edit menu that apply to the current object.
void UpdateEditMenu(EntryState& state);

// The editing keys work even while the menu bar has no Edit menu.
MenuChoice MenuChoiceOfKey(char key);
// An entry carries out the Edit menu's commands on its text. Other commands are not its own.
void HandleEntryMenuChoice(EntryState& state, MenuChoice choice);

}  // namespace zq
