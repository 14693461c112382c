// Moving the focus along the entry order, through the rows of subforms too.

#include <algorithm>

#include "formruntime/entry/display/entry_redraw.h"
#include "formruntime/entry/input/entry_keys.h"
#include "formruntime/entry/input/entry_scrolling.h"
#include "formruntime/entry/input/form_clicks.h"
#include "formruntime/entry/input/hit_testing.h"
#include "formruntime/entry/input/object_entry.h"
#include "formruntime/entry/records/record_sync.h"
#include "forms/object_queries.h"

namespace zq {
namespace {

// A null row searches the form's own level, which is how the focus goes on once it has left a
// subform.
FormObjectRecord* EnterableNeighbour(EntryState& state, const FormObjectRecord* object,
                                     EntryDirection direction, const SubformArea* row) {
  const FormObjectSpan objects = LevelOf(state, row).objects;
  const FormObjectRecord* neighbour = direction == EntryDirection::kForward
                                          ? FindNextObject(objects, object)
                                          : FindPreviousObject(objects, object);
  return NextEnterableObject(state, neighbour, direction, row);
}

// The first of a level's objects that is met when coming from outside.
FormObjectRecord* EnterableEnd(EntryState& state, EntryDirection direction,
                               const SubformArea* row) {
  const FormObjectSpan objects = LevelOf(state, row).objects;
  // Tested first because front() and back() need at least one object.
  if (objects.empty()) return nullptr;
  return NextEnterableObject(
      state, direction == EntryDirection::kForward ? objects.front() : objects.back(), direction,
      row);
}

// The object to enter in the row beside the current one, which becomes current and is shown.
FormObjectRecord* MoveToNeighbouringRow(EntryState& state, SubformArea& area,
                                        EntryDirection direction) {
  const int row = CurrentSubformRow(state, area) + (direction == EntryDirection::kForward ? 1 : -1);
  // The bounds come first because MakeRowCurrent may save the old row's record and forget the
  // current row before it fails.
  if (row < 0 || row >= CountSubformRows(state, area) || !MakeRowCurrent(state, area, row))
    return nullptr;
  // At least one row counts as visible even when the rectangle is lower than a row, so the lower
  // bound of the clamp below can't pass its upper one.
  const int visible = std::max(area.RowsRect(area.object->rect).Height() / area.rowHeight, 1);
  // Scrolls no further than needed. With 3 visible rows and firstRow 0, moving to row 3 clamps 0
  // to the range 1 to 3, so row 1 becomes the first.
  ScrollSubformRows(state, area, std::clamp(area.firstRow, row - visible + 1, row));
  return EnterableEnd(state, direction, &area);
}

}  // namespace

void MoveFocusInEntryOrder(EntryState& state, EntryDirection direction) {
  const FormObjectRecord* from = state.currentObject;
  SubformArea* area = state.CurrentArea();
  if (!EndObjectEntry(state, RowExit::kStay)) return;
  // Ending the entry may have changed the current subform. It is set again because the search goes
  // on inside this area.
  if (area) state.currentSubform = area->object;
  // A focus move that is already pending wins over this one.
  if (state.pending.WantsFocusMove()) return;

  if (area) {
    FormObjectRecord* next = from ? EnterableNeighbour(state, from, direction, area) : nullptr;
    // Without a current object there is no place in the row to go on from, so neither the row nor
    // its neighbour is searched and the subform is left.
    if (from && !next) next = MoveToNeighbouringRow(state, *area, direction);
    if (next) return EnterObjectByPseudoClick(state, *next);
    if (!EndObjectEntry(state, RowExit::kLeave)) return;
    // On the form's level the search goes on from the subform object itself.
    from = area->object;
  }
  FormObjectRecord* next = from ? EnterableNeighbour(state, from, direction, nullptr) : nullptr;
  // Wraps round: going forward past the last enterable object leads to the first one, and going
  // back past the first leads to the last.
  if (!next) next = EnterableEnd(state, direction, nullptr);
  if (next) EnterObjectByPseudoClick(state, *next);
}

}  // namespace zq
