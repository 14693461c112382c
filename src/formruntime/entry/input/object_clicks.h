#pragma once

// What a click means inside an object, at the present form offset.

#include "formruntime/entry/page/buttons.h"

namespace zq {

// An object that has the focus. Runs its click event, where it has one.
void OperateEnteredObject(DataObjectRecord& object, ClickRecord& click);
// An object that is worked without the focus. The click event is left to the caller.
void OperateActiveObject(VariableObjectRecord& object, ClickRecord& click);

// A click or a key in a boolean field of the form, or of a subform's current row.
void ChooseBooleanValue(EntryState& state, FieldObjectRecord& object, SubformArea* row,
                        const EventRecord& event);

// The menu of an array or of numbered variables. True when an item was chosen.
bool TrackPopupMenu(const VariableObjectRecord& object);

// Asks for the page that the value of an object with the go-to-page action names.
void ApplyGoToPageChoice(EntryState& state, const VariableObjectRecord& object);

}  // namespace zq
