#pragma once

// The tie between a hierarchical list and the object that shows it.

#include "formruntime/entry/entry_state.h"

namespace zq {

// The list whose id the object's variable holds, which the object then owns. Null when there is
// none, or when it belongs to another object.
ListObject* ResolveObjectList(VariableObjectRecord& object);
// Gives that list the object's place, style and scroll bar, and lays it out.
void BindObjectList(const EntryState& state, VariableObjectRecord& object);

void EndListEditOfObject(const FormObjectRecord* object);
// Lets go of the objects' lists.
void DetachPageLists(FormObjectSpan objects);

// Makes a list of the object's choice list, and puts its id into the variable.
void FillListFromChoiceList(EntryState& state, VariableObjectRecord& object);
// Frees the lists that were made so, and lets go of those that are the caller's.
void DisposeFormListObjects(EntryState& state);

}  // namespace zq
