#pragma once

// Running the methods of a whole form. Once a method has failed, no further object's method runs.

#include "formruntime/entry/entry_state.h"
#include "formruntime/entry/form_event.h"

namespace zq {

// What a method works on.
struct MethodScope {
  FieldArray* fields = nullptr;
  RecordBuffer* record = nullptr;
  int table = 0;  // negated for a subrecord
  EntryState* entry = nullptr;
};

// A variable object's variable, or a field object's field as seen from the process's path.
ValuePointer ObjectToVariableRef(const DataObjectRecord& object, int table);

// Runs one method and gives its result. An object's method can tell which object it runs for.
TypedValue RunMethod(const MethodCode& method, const MethodScope& scope, FormEvent event,
                     const DataObjectRecord* object = nullptr);

// The load event for form `formIndex` of the table's list: its objects, those of its subforms for
// each subrecord, then the table's method and the form's.
enum class TableMethod : bool { kSkip, kRun };
void RunObjectMethods(const MethodScope& scope, int formIndex,
                      TableMethod tableMethod = TableMethod::kRun);
// The same for any event, without an entry.
void RunObjectMethodsForEvent(FieldArray* fields, RecordBuffer* record, int table, int formIndex,
                              FormEvent event);

// The objects that touch a band of the form; with a field number, only that field's.
struct FormBand {
  int top = 0;
  int bottom = 0;
};
void RunRowObjectMethods(FormObjectSpan objects, const MethodScope& scope, FormEvent event,
                         FormBand band, int field = 0);

// The load event for a dialog. Gives the result of the form's method.
TypedValue RunDialogObjectMethods(EntryState& dialog);

// Nothing here calls this: no operation asks whether a form has methods for an event.
bool FormHasMethodsForEvent(const FieldArray* fields, int formIndex, FormEvent event);

}  // namespace zq
