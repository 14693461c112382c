#pragma once

// Which objects may take the focus. The entry order is the order of the objects in their list.
// `row` is the subform among whose objects the search goes on; null stands for the form itself.

#include "formruntime/entry/entry_state.h"

namespace zq {

enum class FocusRoute : bool { kDirect, kTabbing };
enum class EntryDirection : bool { kForward, kBackward };

bool CanEnterField(EntryState& state, const FormObjectRecord* object, FocusRoute route,
                   const SubformArea* row = nullptr);

// The first object from `start` on, itself included, that tabbing stops at. It does not wrap.
FormObjectRecord* NextEnterableObject(EntryState& state, const FormObjectRecord* start,
                                      EntryDirection direction, const SubformArea* row = nullptr);
// The page's own objects go before those that all pages share, unless `wholeListOnly` is set.
FormObjectRecord* FirstEnterableObject(EntryState& state, bool wholeListOnly = false);

// The object that `state.pending` names by field or variable, if one may be entered.
FormObjectRecord* FindRequestedObject(EntryState& state);

// The position, from 1, of the subform's area; 0 when it has none.
// Nothing here calls this: the entry finds the current subform's area itself (CurrentArea).
int FindObjectIndex(const FormObjectRecord* object, const EntryState& state);

bool IsButtonObject(const FormObjectRecord* object);
// A variable object that shows its value as text or a picture.
bool IsValueObject(const FormObjectRecord& object);

}  // namespace zq
