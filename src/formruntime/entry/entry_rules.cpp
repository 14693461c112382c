/*
 * Decides whether an object may take the focus, and searches object lists for one that may. The
 * searches for a first, next or requested object put their candidates through CanEnterField, which
 * sorts them into areas, fields, variables and subforms and applies the rules of that kind.
 * Tabbing needs a tab stop, a direct request does not. The answers depend on the show mode, the
 * record and the process at that moment, so they should not be kept.
 */
#include "formruntime/entry/entry_rules.h"

#include <algorithm>

#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/methods/area_objects.h"
#include "formruntime/entry/records/current_records.h"
#include "forms/bound_variable.h"
#include "forms/looks/look.h"
#include "language/values/variables.h"

namespace zq {
namespace {

using Kind = VariableObjectKind;

bool IsOnRoute(const DataObjectRecord& object, FocusRoute route) {
  return object.enterable && (object.tabStop || route == FocusRoute::kDirect);
}

bool CanEnterFieldValue(const EntryState& state, const FieldObjectRecord& object) {
  if (object.tableNumber != 0) return false;
  const FieldDescriptor* field = LocateBoundField(LevelOf(state), object).descriptor;
  return field && (IsIndexableType(field->type) || field->type == FieldType::kText);
}

bool CanEnterFieldObject(const EntryState& state, const FieldObjectRecord& object, FocusRoute route,
                         const SubformArea* row) {
  if (state.showOptions.keepTitle()) return false;
  // The fields belong to no record here, so the read-only, hidden and enterable tests below are
  // passed over and the route has no say.
  if (state.showOptions.fieldValueMode()) return CanEnterFieldValue(state, object);

  // Whether the entered table itself may be written is said by `writeAllowed`.
  const int otherTable = object.tableNumber != 0 ? object.tableNumber
                         : row                   ? row->RelatedTable()
                                                 : 0;
  const TableDescriptor* table = FindTableState(otherTable);
  if (table && table->readOnly) return false;

  const EntryLevel level = LevelOf(state, row);
  const FieldDescriptor* field = LocateBoundField(level, object).descriptor;
  if (!field || field->type == FieldType::kSubtable || field->type == FieldType::kBlob)
    return false;
  // A row whose field array differs from the entered table's counts as new whatever its record, so
  // a field that is not modifiable can still be entered there.
  const bool isNew = level.fields != state.tableFields || state.recordNumber == kNewRecord;
  if (object.hidden || !field->Has(kFieldEnterable)) return false;
  if (!field->Has(kFieldModifiable) && !isNew) return false;
  if (object.displayRecord && !object.displayRecord->enterable) return false;
  // A Boolean field reached directly needs neither the object's enterable setting nor its tab
  // stop; the tests above have still been passed.
  if (field->type == FieldType::kBoolean && route == FocusRoute::kDirect) return true;
  return IsOnRoute(object, route);
}

bool LookGivesFocus(const VariableObjectRecord& object, LookKind kind) {
  // A look that gives no answer for this kind of control counts as refusing the focus.
  return LookOrCurrent(LookProcForNumber(object.lookNumber)).Enterable(kind).value_or(false);
}

bool CanEnterVariableObject(const EntryState& state, const VariableObjectRecord& object,
                            FocusRoute route) {
  if (state.showOptions.fieldValueMode() || !IsOnRoute(object, route) || object.varName.empty() ||
      object.hidden) {
    return false;
  }
  const BoundVariable variable = FindBoundVariable(object);
  if (variable.disabled) return false;
  switch (object.subKind) {
    case Kind::kEnterable:
    case Kind::kDropDownList:
    case Kind::kDropDownMenu:
    case Kind::kComboBox:
    case Kind::kHierarchicalList: return true;
    case Kind::kDialogEnterable: return state.showOptions.keepTitle();
    case Kind::kButton:
    case Kind::kDefaultButton: return LookGivesFocus(object, LookKind::kPushButton);
    case Kind::kCheckBox: return LookGivesFocus(object, LookKind::kCheckBox);
    case Kind::kRadioButton:
      // A radio button whose value is 0 is passed over: of three with values 0, 1 and 0, only the
      // second can take the focus.
      return ValueAsLongOrSelection(variable.value) != 0 &&
             LookGivesFocus(object, LookKind::kRadioButton);
    default: return false;
  }
}

bool CanEnterSubform(EntryState& state, const SubformRecord& subform) {
  if (state.showOptions.fieldValueMode() || state.showOptions.keepTitle() ||
      state.showOptions.listMode())
    return false;
  if (!(subform.flags & kSubformEnterable) || (subform.flags & kSubformDisplayOnly)) return false;
  const SubformArea* area = state.AreaOf(&subform);
  // A related table that is already in entry in this process refuses the focus; a subtable is
  // exempt from that test.
  return area && (area->IsSubtable() || !EntryProcess().tablesInEntry[area->RelatedTable()]);
}

FormObjectRecord* FirstTabStop(EntryState& state, FormObjectSpan objects) {
  for (FormObjectRecord* object : objects) {
    if (CanEnterField(state, object, FocusRoute::kTabbing)) return object;
  }
  return nullptr;
}

bool IsRequested(const EntryState& state, const FormObjectRecord& object) {
  const EntryRequests& wanted = state.pending;
  if (wanted.fieldNumber != 0) {
    // Table 0 stands for the entered table on both sides: with table 5 entered, a request for
    // table 0 matches an object that names 5, and the reverse.
    const auto tableOf = [&](int table) { return table != 0 ? table : state.tableNumber; };
    const FieldObjectRecord* field = object.AsField();
    return field && field->fieldNumber == wanted.fieldNumber &&
           tableOf(field->tableNumber) == tableOf(wanted.fieldTable);
  }
  const VariableObjectRecord* variable = object.AsVariable();
  return variable && !wanted.variable.name.empty() &&
         SameVariableRef(VariableRefOf(*variable), wanted.variable);
}

}  // namespace

bool CanEnterField(EntryState& state, const FormObjectRecord* object, FocusRoute route,
                   const SubformArea* row) {
  if (!object) return false;
  // Areas come before the `writeAllowed` test, so they can take the focus even when the record may
  // not be written.
  if (IsAreaObject(object) && !state.showOptions.fieldValueMode()) {
    return IsOnRoute(*object->AsVariable(), route) && !object->hidden;
  }
  if (!state.recordOptions.writeAllowed) return false;
  if (const auto* field = object->AsField()) return CanEnterFieldObject(state, *field, route, row);
  if (const auto* variable = object->AsVariable()) {
    return CanEnterVariableObject(state, *variable, route);
  }
  return object->AsSubform() && CanEnterSubform(state, *object->AsSubform());
}

FormObjectRecord* NextEnterableObject(EntryState& state, const FormObjectRecord* start,
                                      EntryDirection direction, const SubformArea* row) {
  const FormObjectSpan objects = LevelOf(state, row).objects;
  const int step = direction == EntryDirection::kForward ? 1 : -1;
  // A start that is not in the list gives an index equal to the size, so nothing is tried in
  // either direction. The index is signed: going backward from 1 tries 1 and 0, then ends at -1.
  for (auto i = std::find(objects.begin(), objects.end(), start) - objects.begin();
       i >= 0 && i < std::ssize(objects); i += step) {
    if (CanEnterField(state, objects[i], FocusRoute::kTabbing, row)) return objects[i];
  }
  return nullptr;
}

FormObjectRecord* FirstEnterableObject(EntryState& state, bool wholeListOnly) {
  FormObjectRecord* own =
      wholeListOnly ? nullptr
                    : FirstTabStop(state, state.formRecord->OwnObjects(state.currentPage));
  return own ? own : FirstTabStop(state, state.pageObjects);
}

FormObjectRecord* FindRequestedObject(EntryState& state) {
  for (FormObjectRecord* object : state.pageObjects) {
    // An object that matches but may not be entered does not end the search; a later one bound to
    // the same field or variable can still be returned.
    if (IsRequested(state, *object) && CanEnterField(state, object, FocusRoute::kDirect))
      return object;
  }
  return nullptr;
}

int FindObjectIndex(const FormObjectRecord* object, const EntryState& state) {
  for (size_t i = 0; i < state.subformAreas.size(); ++i) {
    if (state.subformAreas[i].object == object) return int(i) + 1;
  }
  return 0;
}

bool IsButtonObject(const FormObjectRecord* object) {
  return object && object->Is(Kind::kButton, Kind::kDefaultButton);
}

bool IsValueObject(const FormObjectRecord& object) {
  return object.Is(Kind::kEnterable, Kind::kDisplayOnly, Kind::kDialogEnterable);
}

}  // namespace zq
