#include <algorithm>

#include "formruntime/entry/display/entry_clipping.h"
#include "formruntime/entry/entry_process.h"
#include "formruntime/entry/entry_state.h"
#include "formruntime/entry/form_event.h"
#include "formruntime/entry/methods/object_methods.h"
#include "formruntime/entry/page/object_lists.h"
#include "forms/drawing/form_offset.h"
#include "forms/format/form_record.h"
#include "forms/lists/list_object.h"
#include "foundation/text/text_compare.h"
#include "language/dispatch/routine_call.h"
#include "language/values/variables.h"
#include "platform/ui/windows.h"
#include "routines/form_object_argument.h"
#include "routines/install.h"
#include "routines/running_forms.h"

// Methods that run inside a form steer it: they close it, turn its pages, and have the objects of
// a field or a variable drawn again; they learn which object runs and what a drop brought. Outside
// a form they do nothing.

namespace zq {
namespace {

// The cell of a form without a list reads as these.
constexpr int32_t kNoListRow = -1;
constexpr int32_t kNoListColumn = -2;
constexpr int32_t kLastListColumn = 32000;

void AcceptFormRoutine(RoutineCallFrame&) {
  if (EntryState* form = RunningFormOfLine()) {
    form->EndBy(StandardAction::kAccept);
  }
}

void CancelFormRoutine(RoutineCallFrame&) {
  if (EntryState* form = RunningFormOfLine()) {
    form->EndBy(StandardAction::kCancel);
  }
}

// The page that the form will show: the one asked for, else the one it shows.
int TargetPage(const EntryState& form) {
  return form.pending.page > 0 ? form.pending.page : form.currentPage;
}

enum class PageMove : uint16_t { kTo, kNext, kPrevious, kFirst, kLast };

void GoToPageRoutine(RoutineCallFrame& frame) {
  EntryState* form = RunningFormOfLine();
  if (!form) return;
  const int last = std::max(form->formRecord->LastPage(), 1);
  const int from = TargetPage(*form);
  int page = from;
  switch (PageMove(frame.selector)) {
    case PageMove::kTo: page = std::clamp<int32_t>(GetArgLong(frame, 1), 1, last); break;
    case PageMove::kNext: page = from < last ? from + 1 : from; break;
    case PageMove::kPrevious: page = from > 1 ? from - 1 : from; break;
    case PageMove::kFirst: page = 1; break;
    case PageMove::kLast: page = last; break;
  }
  if (page != form->currentPage || form->pending.page > 0) form->pending.page = page;
}

// The first list-showing object that the argument names; null when it names none.
VariableObjectRecord* NamedListObject(EntryState& form, const ObjectArgument& argument) {
  VariableObjectRecord* found = nullptr;
  ForEachMatchingObject(form, argument, [&](FormObjectRecord& object) {
    VariableObjectRecord* variable = object.AsVariable();
    if (!found && variable && ResolveObjectList(*variable)) found = variable;
  });
  return found;
}

// The list is named by its id, as the variable of the object that shows it holds it.
VariableObjectRecord* ObjectShowingList(EntryState& form, ObjectId list) {
  for (FormObjectRecord* object : form.formRecord->AllObjects()) {
    VariableObjectRecord* variable = object->AsVariable();
    const ListObject* shown = variable ? ResolveObjectList(*variable) : nullptr;
    if (shown && shown->id == list) return variable;
  }
  return nullptr;
}

// Row and column from 1 of the list's selected cell; 0 for the row when none is selected.
void ListCellRoutine(RoutineCallFrame& frame) {
  EntryState* form = RunningFormOfLine();
  if (!form) return;
  int first = 1;
  VariableObjectRecord* object = nullptr;
  if (frame.Count() > 2) {
    object = NamedListObject(*form, ParseObjectArgument(frame, first));
  } else {
    object = FormListObject(*form);
  }
  const ListObject* list = object ? ResolveObjectList(*object) : nullptr;
  const int32_t row = list ? list->selectedRow : kNoListRow;
  const int32_t column = list ? 1 : kNoListColumn;
  for (const auto& [i, number] : {std::pair{first, row}, {first + 1, column}}) {
    if (GetArgValue(frame, i).Is(ValueKind::kLongint)) {
      AssignValueToArgument(frame, i, TypedValue::Longint(number));
    } else {
      AssignRealToArgument(frame, i, number);
    }
  }
}

// The form selects the cell once the methods of the event have returned.
void SetListCellRoutine(RoutineCallFrame& frame) {
  EntryState* form = RunningFormOfLine();
  if (!form) return;
  int i = 1;
  VariableObjectRecord* object = nullptr;
  if (frame.Count() >= 3) {
    object = ObjectShowingList(*form, GetArgLong(frame, i++));
    if (!object) return;
  }
  const int32_t row = GetArgLong(frame, i);
  const int32_t column = GetArgLong(frame, i + 1);
  form->pending.listCell = {.object = object,
                            .row = std::max(row - 1, 0),
                            .column = std::min(column - 1, kLastListColumn)};
}

void RedrawObjectsRoutine(RoutineCallFrame& frame) {
  EntryState* form = RunningFormOfLine();
  if (!form) return;
  if (const FieldReference* field = GetArgField(frame, 1)) {
    InvalidateObjectsOfField(*form, field->table, field->field);
  } else if (const VariableRef* variable = GetArgVariable(frame, 1)) {
    InvalidateObjectsOfVariable(*form, variable->name.View());
  }
}

// Each matching variable object is drawn again from its variable.
void RefreshObjectsRoutine(RoutineCallFrame& frame) {
  int i = 1;
  const ObjectArgument argument = ParseObjectArgument(frame, i);
  EntryState* form = RunningFormOfLine();
  if (!form) return;
  ForEachMatchingObject(*form, argument, [](FormObjectRecord& object) {
    VariableObjectRecord* variable = object.AsVariable();
    if (!variable) return;
    variable->needsRedraw = !variable->needsRedraw;
    const std::string_view name = variable->varName.View();
    if (variable->interprocess) {
      SetVariable(name, FindVariable(name));
    } else {
      SetVariableInProcess(name, FindVariableInProcess(name));
    }
    InvalidateObjectArea(object);
  });
}

const ValuePointer kNoObject = FieldReference{};

// The object of the running form that has the focus, by the variable or field that it shows (with
// the subrecord path inside a subform); an empty pointer when no form runs or no object has it.
void FormObjectPointerRoutine(RoutineCallFrame& frame) {
  const EntryState* form = RunningFormOfLine();
  const DataObjectRecord* object =
      form && form->currentObject ? form->currentObject->AsData() : nullptr;
  SetResultValue(frame, TypedValue::Pointer(object ? ObjectToVariableRef(*object, form->tableNumber)
                                                   : kNoObject));
}

// The object whose method runs, as the process keeps it; an empty pointer outside object methods.
void ProcessObjectPointerRoutine(RoutineCallFrame& frame) {
  const std::optional<ValuePointer>& object = EntryProcess().methodObject;
  SetResultValue(frame, TypedValue::Pointer(object.value_or(kNoObject)));
}

// What a drop brings: the object it came from, its row and its process; nothing outside a drop.
const DragRecord* CurrentDrop() {
  const EntryState* form = RunningFormOfLine();
  const uint8_t event = gLineContext ? gLineContext->callKind : 0;
  const bool dropping =
      event == uint8_t(FormEvent::kDrop) || event == uint8_t(FormEvent::kDragOver);
  return form && dropping ? &form->drop : nullptr;
}

void EventSourcePointerRoutine(RoutineCallFrame& frame) {
  const DragRecord* drop = CurrentDrop();
  AssignValueToArgument(frame, 1,
                        TypedValue::Pointer(drop ? drop->source : ValuePointer(FieldReference{})));
  AssignLongToArgument(frame, 2, drop ? drop->sourceRow : -1);
  AssignLongToArgument(frame, 3, drop ? drop->sourceProcess : -1);
}

void EventSourceNumberRoutine(RoutineCallFrame& frame) {
  const DragRecord* drop = CurrentDrop();
  SetResultLong(frame, drop ? drop->dropRow : -1);
}

template <class Matches>
void InvalidateMatching(EntryState& form, Matches matches) {
  if (!form.window || !form.formRecord) return;
  const ScopedEntryWindow window(form);
  const ScopedDrawingLevel drawing;
  SetFormOffset(-form.drawOffset);
  for (FormObjectRecord* object : form.formRecord->AllObjects()) {
    if (matches(*object)) InvalidateObjectArea(*object);
  }
}

}  // namespace

// A field shows in its field objects and in the subforms of its subtable; a table (field 0) in the
// subforms that list its records.
void InvalidateObjectsOfField(EntryState& form, int table, int field) {
  const int formTable = form.tableNumber;
  const int wanted = table != 0 ? table : formTable;
  InvalidateMatching(form, [&](const FormObjectRecord& object) {
    if (const FieldObjectRecord* bound = object.AsField()) {
      const int boundTable = bound->tableNumber != 0 ? bound->tableNumber : formTable;
      return field != 0 && bound->fieldNumber == field && boundTable == wanted;
    }
    if (const SubformRecord* subform = object.AsSubform()) {
      return field != 0 ? wanted == formTable && subform->subtableRef == field
                        : subform->subtableRef == -wanted;
    }
    return false;
  });
}

void InvalidateObjectsOfVariable(EntryState& form, std::string_view name) {
  InvalidateMatching(form, [&](const FormObjectRecord& object) {
    const VariableObjectRecord* variable = object.AsVariable();
    return variable && CompareTokenText(variable->varName.View(), name) == TextOrder::kEqual;
  });
}

void InstallRunningFormRoutines() {
  InstallRoutine(269, AcceptFormRoutine);
  InstallRoutine(270, CancelFormRoutine);
  InstallRoutine(247, GoToPageRoutine, uint16_t(PageMove::kTo));
  InstallRoutine(248, GoToPageRoutine, uint16_t(PageMove::kNext));
  InstallRoutine(249, GoToPageRoutine, uint16_t(PageMove::kPrevious));
  InstallRoutine(250, GoToPageRoutine, uint16_t(PageMove::kFirst));
  InstallRoutine(251, GoToPageRoutine, uint16_t(PageMove::kLast));
  InstallRoutine(209, ListCellRoutine);
  InstallRoutine(210, SetListCellRoutine);
  InstallRoutine(174, RedrawObjectsRoutine);
  InstallRoutine(93, RefreshObjectsRoutine);
  InstallRoutine(278, FormObjectPointerRoutine);
  InstallRoutine(308, ProcessObjectPointerRoutine);
  InstallRoutine(607, EventSourcePointerRoutine);
  InstallRoutine(608, EventSourceNumberRoutine);
}

}  // namespace zq
