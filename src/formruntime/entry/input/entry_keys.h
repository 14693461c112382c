#pragma once

#include "formruntime/entry/entry_rules.h"

namespace zq {

void HandleEntryKey(EntryContext& context);
// Tab and its kin. Nothing happens when the current object's value is refused.
void MoveFocusInEntryOrder(EntryState& state, EntryDirection direction);

// The button that Return stands for while no button has the focus; it may be disabled.
VariableObjectRecord* FindDefaultButton(const EntryState& state);
// The next radio button of the same group, wrapping.
VariableObjectRecord* FindAdjacentRadioButton(FormObjectSpan objects, VariableObjectRecord& button,
                                              EntryDirection direction);

}  // namespace zq
