#pragma once

// Points are in window coordinates.

#include "formruntime/entry/entry_state.h"

namespace zq {

bool IsObjectClickable(const EntryState& state, const FormObjectRecord* object);
inline bool IsObjectDraggable(const FormObjectRecord* object) {
  return object && object->AsData() && object->AsData()->draggable;
}

// The topmost object that can be clicked or dragged.
FormObjectRecord* FindObjectAtPoint(const EntryState& state, Point point);
// The topmost visible field, variable or subform.
FormObjectRecord* FindObjectUnderMouse(const EntryState& state, Point point);

struct SubformHit {
  int row = kNoRow;                    // none in the header, the footer and below the last row
  FormObjectRecord* object = nullptr;  // one that may be entered
  Rect objectRect;
};
SubformHit HitSubformRow(EntryState& state, const SubformArea& area, Point point);

// Makes the row the current one of the area and of its table. False when its record cannot be had,
// or the one before it could not be saved.
bool MakeRowCurrent(EntryState& state, SubformArea& area, int row);

}  // namespace zq
