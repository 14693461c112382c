#pragma once

// The tie between a hierarchical list and the object that shows it.

#include "formruntime/entry/entry_state.h"

namespace zq {

// The list whose id the object's variable holds, which the object then owns. Null when there is
// none, or when it belongs to another object.
ListObject* ResolveObjectList(VariableObjectRecord& object);
// The object whose list the form's methods mean when they name none: the one with the focus when
// it shows a list, else the first of the page that does. Null when no object shows one.
VariableObjectRecord* FormListObject(EntryState& state);
// The list's cell (row and column from 0) that the methods asked for, selected and drawn again; a
// row past the last is the last. Lists have one column.
void SelectListCellOnRequest(EntryState& state);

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
