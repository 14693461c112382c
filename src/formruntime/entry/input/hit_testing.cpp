/*
 * Finds the object or subform row under a point and makes a row current. The two searches for
 * objects share FindTopmost and differ only in the test they hand over, while HitSubformRow works
 * out the row by arithmetic and then looks among the area's objects. A hit changes nothing by
 * itself: the caller passes the row on to MakeRowCurrent, which may refuse it.
 */
#include "formruntime/entry/input/hit_testing.h"

#include "formruntime/entry/display/list_layout.h"
#include "formruntime/entry/entry_rules.h"
#include "formruntime/entry/records/current_records.h"
#include "formruntime/entry/records/record_sync.h"
#include "selection/records/selection.h"
#include "storage/records/record_load.h"

namespace zq {
namespace {

// In a listed selection only the objects of the zone under the point count, where the zone draws
// them.
template <class Test>
FormObjectRecord* FindTopmost(const EntryState& state, Point point, Test test) {
  const std::optional<ListZone> zone =
      ShowsListRows(state) ? ListZoneAt(state, point) : std::nullopt;
  // Rows are shown, but the point is in none of their zones.
  if (ShowsListRows(state) && !zone) return nullptr;
  // Outside a list the objects move against the drawing offset. With a vertical offset of 100, an
  // object whose top is 130 is tested at 30.
  const Point origin = zone ? zone->origin : -state.drawOffset;
  // Runs backwards, so that where objects overlap the last one in the list is found.
  for (auto each = state.pageObjects.rbegin(); each != state.pageObjects.rend(); ++each) {
    FormObjectRecord* object = *each;
    if (zone && ListPartOf(state, *object) != zone->part) continue;
    if (!object->hidden && object->rect.Moved(origin).Contains(point) && test(object))
      return object;
  }
  return nullptr;
}

}  // namespace

// keepTitle turns the choice round: fields and subforms no longer take clicks, and
// kDialogEnterable variables do.
bool IsObjectClickable(const EntryState& state, const FormObjectRecord* object) {
  if (!object || object->hidden) return false;
  if (const FieldObjectRecord* field = object->AsField()) {
    return !state.showOptions.keepTitle() &&
           (!field->displayRecord || field->displayRecord->enterable);
  }
  if (const SubformRecord* subform = object->AsSubform()) {
    return !state.showOptions.keepTitle() && !state.showOptions.listMode() &&
           (subform->flags & (kSubformDisplayOnly | kSubformEnterable));
  }
  if (object->Is(VariableObjectKind::kDialogEnterable)) return state.showOptions.keepTitle();
  return object->AsVariable() && !object->Is(VariableObjectKind::kDisplayOnly);
}

FormObjectRecord* FindObjectAtPoint(const EntryState& state, Point point) {
  return FindTopmost(state, point, [&](const FormObjectRecord* object) {
    return IsObjectClickable(state, object) || IsObjectDraggable(object);
  });
}

FormObjectRecord* FindObjectUnderMouse(const EntryState& state, Point point) {
  return FindTopmost(state, point, [](const FormObjectRecord* object) {
    return object->AsData() || object->AsSubform();
  });
}

SubformHit HitSubformRow(EntryState& state, const SubformArea& area, Point point) {
  const Rect frame = state.ToWindow(area.object->rect);
  const Rect rows = area.RowsRect(frame);
  // With rows.top 100, rowHeight 20 and firstRow 5, a point at 145 is 45 down and gives row 5 + 2
  // = 7.
  const int row = area.firstRow + (point.v - rows.top) / area.rowHeight;
  // The division rounds towards zero, so a point just above the rows would get the first row's
  // number; the rectangle must be tested too.
  if (!rows.Contains(point) || row >= CountSubformRows(state, area)) return {};
  for (FormObjectRecord* object : area.formObjects) {
    const Rect rect = object->rect.Moved(area.RowOrigin(frame, row));
    if (rect.Contains(point) && CanEnterField(state, object, FocusRoute::kDirect, &area)) {
      return {row, object, rect};
    }
  }
  // The row was hit but no object that may be entered. A caller can still make the row current.
  return {row};
}

bool MakeRowCurrent(EntryState& state, SubformArea& area, int row) {
  if (area.IsSubtable()) {
    area.currentRecord = NthSubrecord(state, *area.object, row);
    SetCurrentSubrecord(state.tableFields, area.SubtableField(), area.currentRecord);
    return area.currentRecord != nullptr;
  }
  const int table = area.RelatedTable();
  const ScopedValue subform(state.currentSubform, area.object);
  // Saving comes before anything is changed, so a refusal leaves the old row current.
  if (!SaveSubformRowRecord(state, table)) return false;
  // Forgotten before the load, so that a failed load leaves no current row instead of the old one.
  area.ForgetCurrentRow();
  const int32_t number = GetSelectedRecord(row, table);
  if (number == kNoRecord || LoadCurrentRecord(number, table) != kNoErr) return false;
  // The selection's position and the area's row must stay equal, so they are set together and only
  // after the load.
  CurrentSelection(table).position = area.currentRow = row;
  area.currentRecord = CurrentRecordOf(table);
  area.recordStamp = RecordStampOf(table);
  return true;
}

}  // namespace zq
