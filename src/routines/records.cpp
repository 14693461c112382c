/*
 * Answers the language routines that ask about a table's selection and current record, the tables
 * and fields of the structure, and pointers. InstallRecordRoutines ties each routine number to a
 * handler, which reads its arguments from the call frame and puts its answer back there. The
 * questions about a table's state share one handler, which finds the question by the selector that
 * was installed with the number. The structure routines first resolve their arguments to a table
 * or field number, where 0 means that there is nothing to answer, and then return without setting
 * a result. Pointer routines work on a copied pointer value that is either a field reference or a
 * variable reference.
 */
#include "language/tokens/language_texts.h"
#include "language/values/field_values.h"
#include "language/values/host.h"
#include "routines/install.h"
#include "routines/table_argument.h"
#include "selection/records/named_sets.h"
#include "selection/records/selection.h"
#include "shell/settings/program_settings.h"
#include "storage/records/record_helpers.h"
#include "storage/records/record_save.h"
#include "storage/records/table_descriptor.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"

// What a method asks of the structure, of a table's selection and current record, and of
// pointers to tables, fields and variables.

namespace zq {
namespace {

inline constexpr Error kErrNoSuchSet{39};
// A single byte, compared as a one-character prefix in PointerToVariable.
inline constexpr char kInterprocessMarker = '\xD7';

// ---- The state of a table

// Each of these takes an optional table, or the default one; without either, error 5 and 0.
using TableQuestion = int32_t (*)(int table);
// One row for each routine: the number it is installed under, the function that answers, and
// whether the answer goes back as a Boolean or as a long.
struct TableQuestionRoutine {
  int number;
  TableQuestion question;
  bool boolean;
};

// Positions count from 0, so with 3 records position 2 is the last and position 3 is past the end.
// An empty selection at position 0 is past the end too, since 0 >= 0. The marker for "before" is
// ruled out first, so that it is not compared as a position.
int32_t IsPastTheEnd(int table) {
  const TableSelection& selection = CurrentSelection(table);
  return selection.position != kBeforeSelection && selection.position >= selection.Count();
}
// An empty selection counts as before its start whatever its position is, so this and IsPastTheEnd
// can both be true at once.
int32_t IsBeforeTheSelection(int table) {
  const TableSelection& selection = CurrentSelection(table);
  return selection.Count() == 0 || selection.position == kBeforeSelection;
}
int32_t CountSelected(int table) { return SelectionCount(table); }
// During a transaction the recount is corrected by the change the transaction keeps for this
// table: 100 stored records and a change of -2 give 98.
int32_t CountInTable(int table) {
  const int32_t stored = RecountTableRecords(table);
  return InTransaction() ? stored + TableState(table).transactionCountChange : stored;
}
// The group test is turned round: a user who is in the table's modify group gets False. A table
// without an entry in the access list is tested against group 0.
int32_t IsTableReadOnly(int table) {
  return !UserInGroup(gTableAccess.tables.Has(table) ? gTableAccess.tables[table].modifyGroup : 0);
}
int32_t WasRecordChanged(int table) { return TableState(table).recordModified; }
// The number kept in the descriptor counts only while a record is loaded; otherwise the answer is
// kNoRecord. IsRecordInSetRoutine depends on this as well.
int32_t CurrentRecordNumber(int table) {
  const TableDescriptor& state = TableState(table);
  return state.recordLoaded ? state.currentRecordNumber : kNoRecord;
}
// One more than DrawSequenceNumber returns: 41 there is answered as 42.
int32_t NextSequenceNumber(int table) { return DrawSequenceNumber(table) + 1; }
// Turns the position counted from 0 into a place counted from 1, with 0 for no place. Of 5
// records, position 0 gives 1 and position 4 gives 5; a position of 5 or more is held at 6, one
// past the last place.
int32_t PlaceInSelection(int table) {
  const TableSelection& selection = CurrentSelection(table);
  if (selection.Count() == 0 || selection.position == kBeforeSelection) return 0;
  return std::min(selection.position, selection.Count()) + 1;
}

// A row's index is its selector. InstallRecordRoutines derives the selectors from this same array,
// so rows may be added or moved without another list to keep in step.
constexpr TableQuestionRoutine kTableQuestions[] = {
    {36, IsPastTheEnd, true},          {198, IsBeforeTheSelection, true},
    {76, CountSelected, false},        {83, CountInTable, false},
    {147, IsTableReadOnly, true},      {314, WasRecordChanged, true},
    {243, CurrentRecordNumber, false}, {244, NextSequenceNumber, false},
    {246, PlaceInSelection, false},
};

void AnswerTableQuestion(RoutineCallFrame& frame) {
  const TableQuestionRoutine& routine = kTableQuestions[frame.selector];
  const int table = TableOrDefault(frame, 1);
  // Table 0 means that no table could be found. The question functions are not called then, so
  // they may take their table number as valid.
  const int32_t answer = table ? routine.question(table) : 0;
  if (routine.boolean) return SetResultBoolean(frame, answer != 0);
  SetResultLong(frame, answer);
}

// Gives the value of a field argument as a plain value of the kind that suits the field's type. An
// argument that is no field, a path that does not resolve and a field type not listed in the
// switch leave the result unset.
void FieldValueRoutine(RoutineCallFrame& frame) {
  const FieldReference* reference = GetArgField(frame, 1);
  if (!reference) return;
  const FieldLocation location = ResolveFieldPath(*reference);
  if (!location) return;
  const FieldDescriptor& field = location.Descriptor();
  TypedValue value = GetArgValue(frame, 1);
  switch (field.type) {
    case FieldType::kAlpha:
      // The field's declared length goes along with the string; a negative length is taken as 0
      // before the cast, which would otherwise make it a huge size.
      value = TypedValue::String(value.AsText(), size_t(std::max<int16_t>(field.alphaLength, 0)));
      break;
    case FieldType::kInteger:
    // Both integer types come back as a Longint, so the caller sees no difference in width.
    case FieldType::kLongint: value = TypedValue::Longint(value.AsLong()); break;
    case FieldType::kReal:
    case FieldType::kDate:
    case FieldType::kBoolean:
    case FieldType::kTime:
      // An undefined value is replaced by what an empty field of this type converts to, so the
      // result still has the field's type. A defined value passes through unchanged.
      if (value.IsUndefined()) value = ToTypedValue(ConvertFieldValue({}, field.type));
      break;
    default: return;
  }
  SetResultValue(frame, std::move(value));
}

void CountInSet(RoutineCallFrame& frame) {
  SetResultLong(frame, CountRecordsInSet(GetArgString(frame, 1).View()));
}

// The set must exist before its table is asked for; an unknown name raises error 39 and sets no
// result.
void IsRecordInSetRoutine(RoutineCallFrame& frame) {
  const Str255 name = GetArgString(frame, 1);
  if (!FindSet(name.View())) return RaiseLanguageError(kErrNoSuchSet, frame);
  const int table = GetTableOfSet(name.View());
  const int32_t record = IsTableNumber(table) ? CurrentRecordNumber(table) : kNoRecord;
  // A negative number, which stands for no stored record, answers False at once, and the set is
  // not searched for it.
  SetResultBoolean(frame, record >= 0 && IsRecordInSet(name.View(), record));
}

// ---- The structure

// A table given by number, by pointer or as a table: 0 after raising error 53. A variable
// pointer, or a pointer without a table, gives 0 without an error.
int TableOfNumberOrPointer(RoutineCallFrame& frame, int i, bool& wasPointer) {
  // Cleared first, so that the caller can read it on every way out.
  wasPointer = false;
  // A table or field written directly in the call is handled before the value is fetched, and
  // leaves wasPointer false.
  if (GetArgField(frame, i)) return TableOfArgument(frame, i);
  const TypedValue value = GetArgValue(frame, i);
  if (const ValuePointer* pointer = value.AsPointer()) {
    wasPointer = true;
    const FieldReference* target = std::get_if<FieldReference>(pointer);
    // A pointer to a variable yields no FieldReference here, so the result is 0 while wasPointer
    // is already true.
    return target && IsTableNumber(target->table) ? target->table : 0;
  }
  const int32_t table = value.AsLong();
  if (IsTableNumber(table)) return table;
  RaiseLanguageError(kErrIndexOutOfRange, frame);
  return 0;
}

// Answers in the opposite form to the one it was given: the number 3 gives a pointer to table 3,
// and that pointer gives 3. A table written directly is treated like a number.
void TableAsPointerOrNumber(RoutineCallFrame& frame) {
  bool wasPointer = false;
  const int table = TableOfNumberOrPointer(frame, 1, wasPointer);
  if (table == 0) return;
  if (wasPointer) return SetResultLong(frame, table);
  SetResultValue(frame, TypedValue::Pointer(FieldReference{.table = int16_t(table)}));
}

// The field of arguments 1 and 2: a pointer alone, or a table and a number or a field.
struct FieldOfArguments {
  // 0 tells the callers that nothing was found; they test this member and not the field.
  int table = 0;
  int field = 0;
  bool wasPointer = false;
};
FieldOfArguments FieldOfNumbersOrPointer(RoutineCallFrame& frame) {
  FieldOfArguments found;
  const TypedValue first = GetArgValue(frame, 1);
  // The test for a direct field argument comes first, so that only a value that itself holds a
  // pointer takes the one-argument way.
  if (const ValuePointer* pointer = GetArgField(frame, 1) ? nullptr : first.AsPointer()) {
    const FieldReference* target = std::get_if<FieldReference>(pointer);
    if (!target || !IsTableNumber(target->table)) return {};
    // The pointer's field number is passed on as it is, without the Has test made below for
    // numbers. It is 0 for a pointer to a whole table, so callers that index by it must test it
    // first.
    return {target->table, target->field, true};
  }
  found.table = TableOfNumberOrPointer(frame, 1, found.wasPointer);
  if (found.table == 0) return {};
  const FieldReference* reference = GetArgField(frame, 2);
  // The second argument may be a field of the table or its number; only the field number is taken
  // from it.
  found.field = reference ? reference->field : GetArgLong(frame, 2);
  if (!TableFields(found.table)->Has(found.field)) {
    RaiseLanguageError(kErrIndexOutOfRange, frame);
    return {};
  }
  return found;
}

// The counterpart of TableAsPointerOrNumber for fields: table 2 and field 3 give a pointer, and
// that pointer alone gives 3.
void FieldAsPointerOrNumber(RoutineCallFrame& frame) {
  const FieldOfArguments found = FieldOfNumbersOrPointer(frame);
  if (found.table == 0) return;
  if (found.wasPointer) return SetResultLong(frame, found.field);
  SetResultValue(frame, TypedValue::Pointer(FieldReference{.table = int16_t(found.table),
                                                           .field = int16_t(found.field)}));
}

void CountTables(RoutineCallFrame& frame) { SetResultLong(frame, TableCount()); }

void CountFields(RoutineCallFrame& frame) {
  bool wasPointer = false;
  if (const int table = TableOfNumberOrPointer(frame, 1, wasPointer)) {
    SetResultLong(frame, TableFields(table)->Count());
  }
}

void NameOfTable(RoutineCallFrame& frame) {
  bool wasPointer = false;
  if (const int table = TableOfNumberOrPointer(frame, 1, wasPointer)) {
    SetResultString(frame, TableName(table).View());
  }
}

void NameOfField(RoutineCallFrame& frame) {
  const FieldOfArguments found = FieldOfNumbersOrPointer(frame);
  if (found.table == 0) return;
  const FieldArray& fields = *TableFields(found.table);
  // The field number may have come from a pointer unchecked, so it is tested here before indexing;
  // a number that the table lacks gives an empty name.
  SetResultString(frame, fields.Has(found.field) ? fields[found.field].name.View() : "");
}

// The first entry of the list is not counted, so a list of 4 answers 3. The test for an empty list
// keeps the answer from becoming -1, and a call without a saved context answers 0.
void CountParameters(RoutineCallFrame& frame) {
  const std::vector<TypedValue>* parameters =
      frame.savedContext ? frame.savedContext->parameters : nullptr;
  SetResultLong(frame, parameters && !parameters->empty() ? int32_t(parameters->size()) - 1 : 0);
}

// ---- Values and pointers

void CountElements(RoutineCallFrame& frame) {
  const TypedValue value = GetArgValue(frame, 1);
  if (!value.IsArray()) return RaiseLanguageError(kErrNotAnArray, frame);
  SetResultLong(frame, value.AsArray()->Count());
}

// An array answers with the kind of its elements, so that KindOfValue gives the same number for a
// real and for an array of reals. Kinds that are not listed stand for themselves.
ValueKind ElementKindOf(ValueKind kind) {
  switch (kind) {
    case ValueKind::kRealArray: return ValueKind::kReal;
    case ValueKind::kIntegerArray: return ValueKind::kInteger;
    case ValueKind::kLongintArray: return ValueKind::kLongint;
    case ValueKind::kDateArray: return ValueKind::kDate;
    case ValueKind::kTextArray: return ValueKind::kAlpha;
    case ValueKind::kPictureArray: return ValueKind::kRecord;
    case ValueKind::kPointerArray: return ValueKind::kPointer;
    case ValueKind::kStringArray: return ValueKind::kString;
    case ValueKind::kBooleanArray: return ValueKind::kBoolean;
    case ValueKind::kPicture: return ValueKind::kRecord;  // as pictures are numbered
    default: return kind;
  }
}

// The numeric values of two enumerations reach the method here: FieldType for a field argument,
// ValueKind for other values. Renumbering either one would change what methods get.
void KindOfValue(RoutineCallFrame& frame) {
  if (const FieldReference* reference = GetArgField(frame, 1)) {
    const FieldLocation location = ResolveFieldPath(*reference);
    return SetResultLong(frame, location ? int32_t(location.Descriptor().type) : 0);
  }
  SetResultLong(frame, int32_t(ElementKindOf(GetArgValue(frame, 1).Kind())));
}

std::optional<ValuePointer> PointerArgument(RoutineCallFrame& frame, int i) {
  const TypedValue value = GetArgValue(frame, i);
  // Returned as a copy, because the pointer found lies in the local value, which is gone when this
  // function returns.
  if (const ValuePointer* pointer = value.AsPointer()) return *pointer;
  return std::nullopt;
}

void IsVariablePointer(RoutineCallFrame& frame) {
  const std::optional<ValuePointer> pointer = PointerArgument(frame, 1);
  SetResultBoolean(frame, pointer && std::holds_alternative<VariableRef>(*pointer));
}

// An argument that holds no pointer counts as empty, as does a variable reference without a name.
// A field reference is empty only when both numbers are 0, so table 2 with field 0, a pointer to a
// table, is not.
bool IsEmptyPointer(const std::optional<ValuePointer>& pointer) {
  if (!pointer) return true;
  if (const auto* field = std::get_if<FieldReference>(&*pointer)) {
    return field->table == 0 && field->field == 0;
  }
  // The reference can only be to a variable at this point, as the field case has returned above.
  return std::get<VariableRef>(*pointer).name.empty();
}

void IsPointerEmpty(RoutineCallFrame& frame) {
  SetResultBoolean(frame, IsEmptyPointer(PointerArgument(frame, 1)));
}

// The marks with which a variable's name says its scope, as a method writes it: the local
// variables' and the interprocess variables'. A process variable's name has none.
Str255 LocalPrefix() { return SymbolText(Symbol::kParameterMark); }

// Routine 304: the name as text, which a method may compute. A name with the interprocess prefix,
// or the marker character, names an interprocess variable, one with the local prefix a local of
// the running method; the prefix is not part of the name kept.
void PointerToVariable(RoutineCallFrame& frame) {
  std::string name = GetArgText(frame, 1);
  VariableRef target;
  // Takes one prefix off the front of the name and records its scope; returns false and changes
  // nothing when the name does not begin with it.
  const auto take = [&name](std::string_view prefix, VariableScope scope, VariableRef& into) {
    // Each string starts with an empty prefix, so without this test an empty one would claim every
    // name for its scope.
    if (prefix.empty() || !name.starts_with(prefix)) return false;
    into.scope = scope;
    name.erase(0, prefix.size());
    return true;
  };
  // The forms are tried in turn and the first match stops the search, so one prefix at most is
  // removed. If none matches, the scope stays as VariableRef sets it by default.
  if (!take(gRunTimePrefix.View(), VariableScope::kInterprocess, target) &&
      !take(std::string_view(&kInterprocessMarker, 1), VariableScope::kInterprocess, target)) {
    take(LocalPrefix().View(), VariableScope::kLocal, target);
  }
  target.name = Str31(name);
  TypedValue pointer = TypedValue::Pointer(target);
  // Must come before the next line, which moves the pointer into the result.
  HandPointerToHook(pointer);
  SetResultValue(frame, std::move(pointer));
}

// The name of a variable as a method writes it, with the mark of its scope; that of a cell of
// compiled code as its host gives it.
std::string WrittenName(const VariableRef& variable) {
  std::string name;
  if (variable.scope == VariableScope::kInterprocess) name = gRunTimePrefix.View();
  if (variable.scope == VariableScope::kLocal) name = LocalPrefix().View();
  return name += NameOfVariable(variable).View();
}

TypedValue TablePointerOrNone(int table) {
  if (IsTableNumber(table)) return TypedValue::Pointer(FieldReference{.table = int16_t(table)});
  // Without a valid table the answer is still a pointer, to a variable reference with default
  // contents, so the method gets a pointer value in either case.
  return TypedValue::Pointer(VariableRef{});
}

void PointerToDefaultTable(RoutineCallFrame& frame) {
  SetResultValue(frame, TablePointerOrNone(TableRoutines().defaultTable));
}

void PointerToContextTable(RoutineCallFrame& frame) {
  SetResultValue(frame, TablePointerOrNone(LineTable()));
}

// Splits a pointer over arguments 2 to 4. A pointer to field 3 of table 2 gives an empty name, 2
// and 3; one to element 5 of an array gives the array's written name, 5 and 0.
void PartsOfPointer(RoutineCallFrame& frame) {
  const std::optional<ValuePointer> pointer = PointerArgument(frame, 1);
  std::string name;
  int32_t tableOrElement = 0;
  int32_t field = 0;
  if (pointer) {
    if (const auto* variable = std::get_if<VariableRef>(&*pointer)) {
      name = WrittenName(*variable);
      // A variable that is not an array element gives kNoElementNumber, to tell it from element 0.
      tableOrElement = variable->elementIndex.value_or(kNoElementNumber);
    } else {
      const FieldReference& reference = std::get<FieldReference>(*pointer);
      tableOrElement = reference.table;
      field = reference.field;
    }
  }
  // Assigned in every case, so an argument without a pointer clears the three variables to an
  // empty text, 0 and 0 and leaves no older values in them.
  AssignValueToArgument(frame, 2, TypedValue::Text(name));
  AssignLongToArgument(frame, 3, tableOrElement);
  AssignLongToArgument(frame, 4, field);
}

}  // namespace

void InstallRecordRoutines() {
  for (size_t i = 0; i < std::size(kTableQuestions); ++i) {
    // The index goes along as the selector, with which AnswerTableQuestion finds its row again.
    InstallRoutine(kTableQuestions[i].number, AnswerTableQuestion, uint16_t(i));
  }
  InstallRoutine(35, FieldValueRoutine);
  InstallRoutine(195, CountInSet);
  InstallRoutine(273, IsRecordInSetRoutine);
  InstallRoutine(252, TableAsPointerOrNumber);
  InstallRoutine(253, FieldAsPointerOrNumber);
  InstallRoutine(254, CountTables);
  InstallRoutine(255, CountFields);
  InstallRoutine(256, NameOfTable);
  InstallRoutine(257, NameOfField);
  InstallRoutine(259, CountParameters);
  InstallRoutine(274, CountElements);
  InstallRoutine(294, IsVariablePointer);
  InstallRoutine(295, KindOfValue);
  InstallRoutine(304, PointerToVariable);
  InstallRoutine(315, IsPointerEmpty);
  InstallRoutine(363, PointerToDefaultTable);
  InstallRoutine(394, PartsOfPointer);
  InstallRoutine(627, PointerToContextTable);
}

}  // namespace zq
