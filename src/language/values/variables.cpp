/*
 * Finds, reads and stores variables by name in local, process and interprocess scope. A lookup
 * asks for a host cell first, except for locals, and then searches the table of the scope.
 * GetVariableValue and SetVariableValue take the access mode and element indexes from the state of
 * the current process, and ResolveTarget turns them into a whole variable or an array to index.
 * Functions that take a VariableRef put its parts into that state through Address before they use
 * the same path.
 */
#include "language/values/variables.h"

#include "language/constants.h"
#include "language/interpreter.h"
#include "language/language_error.h"
#include "language/values/arrays.h"
#include "language/values/host.h"
#include "shell/process/front_process.h"
#include "shell/process/process.h"
#include "shell/process/process_hooks.h"
#include "storage/open/open_database.h"
#include "storage/structure/structure.h"

namespace zq {
namespace {

using enum VariableScope;

// Each process runs its own code, traced or compiled as it says.
const PerProcessGlobal kLineContextIsPerProcess(gLineContext, PerProcessGlobal::kZeroed);
const PerProcessGlobal kTraceHookIsPerProcess(gTraceHook);
const PerProcessGlobal kCompiledModeIsPerProcess(gCompiledMode);

// Unless the structure asks for strict code, an index on a variable that is no array names the
// variable numbered by it.
void ReadNumberedVariableMode() {
  gNumberedVariableMode = !gTableAccess.Has(kStructureStrictLanguage);
}
const DatabaseHookRegistration kHooks({.settingsRead = ReadNumberedVariableMode});

constexpr std::string_view kOKVariable = "OK";
constexpr std::string_view kFieldDelimiterVariable = "FLDdelimit";
constexpr std::string_view kRecordDelimiterVariable = "RECdelimit";

// A local always lives in its own table, even if the host has a cell of that name.
VariableEntry* HostCellOf(std::string_view name, VariableScope scope) {
  return scope == kLocal ? nullptr : FindHostCell(name, scope);
}

VariableEntry* FindIn(const VariableTable* table, std::string_view name) {
  ProcessVariables& state = CurrentVariables();
  // A miss leaves a negative index in the state, and a null table or empty name leaves 0, so a
  // value above 0 marks a hit.
  state.foundVariableIndex = table && !name.empty() ? table->FindVariableIndex(name) : 0;
  VariableEntry* entry =
      state.foundVariableIndex > 0 ? &table->At(state.foundVariableIndex) : nullptr;
  state.foundVariableFlags = entry ? entry->flags : 0;
  return entry;
}

TypedValue ValueOf(const VariableEntry* entry) { return entry ? entry->value : TypedValue(); }

void Store(std::string_view name, VariableScope scope, TypedValue value) {
  // A host cell comes first, and then no table entry is made. Without a table, or with an empty
  // name, nothing is stored.
  VariableEntry* entry = HostCellOf(name, scope);
  if (VariableTable* table = TableOf(scope); !entry && table) entry = table->FindOrCreate(name);
  if (!entry) return;
  // StoreVariableValue reads this global, so it is narrowed for the length of the call: changes
  // are marked for interprocess variables alone.
  const ScopedValue marking(gMarkChanges, gMarkChanges && scope == kInterprocess);
  StoreVariableValue(*entry, std::move(value));
}

// What a name stands for under the process's access mode and element index.
struct Target {
  // Ends in the element number if the index named a numbered variable.
  Str31 name;
  VariableScope scope;
  VariableEntry* array = nullptr;  // null for a whole variable
};

Target ResolveTarget(std::string_view name) {
  ProcessVariables& state = CurrentVariables();
  // This changes the process's state and not just the target, so later accesses by name stay in
  // process scope until the mode is set again.
  if (gCompiledMode && DirectReference::FromName(name)) state.variableAccessMode = kProcess;
  Target target{name, state.variableAccessMode};
  if (state.elementIndex == kNoElement) return target;

  VariableEntry* entry = FindVariableEntry(name, target.scope);
  // The element index stays in the state here, where the caller picks it up to reach the element.
  if (entry && (entry->value.IsArray() || entry->value.Is(ValueKind::kBlob))) {
    target.array = entry;
    return target;
  }
  // The index becomes part of the name, so x with index 3 is looked up as x3. It is also cleared
  // in the state, as x3 is then a whole variable.
  target.name += std::to_string(*std::exchange(state.elementIndex, kNoElement));
  if (!gNumberedVariableMode) RaiseRuntimeError(kErrNotAnArray);
  return target;
}

// These settings outlast the access, so a later GetVariableValue by name alone works with what is
// left of them.
void Address(const VariableRef& variable) {
  ProcessVariables& state = CurrentVariables();
  state.variableAccessMode = variable.scope;
  state.elementIndex = variable.elementIndex;
  state.secondIndex = variable.secondIndex;
}

uint8_t ReadDelimiter(std::string_view name, uint8_t usual) {
  const TypedValue value = FindVariableInProcess(name);
  // A number is taken as the character code and a text by its first character: the number 9 and a
  // text that starts with a tab mean the same.
  if (value.IsNumber()) return static_cast<uint8_t>(value.AsLong());
  return value.AsText().empty() ? usual : value.AsText().front();
}

void WriteDelimiter(std::string_view name, uint8_t code) {
  TypedValue value = FindVariableInProcess(name);
  // A number stays a number and a text stays a text. A variable of another kind, or a missing one,
  // becomes a string of capacity 1.
  if (value.IsNumber()) {
    StoreLongInValue(code, value);
  } else {
    if (!value.IsText()) value = TypedValue::String({}, 1);
    SetValueFromString(std::string(1, code), value);
  }
  SetVariableInProcess(name, std::move(value));
}

}  // namespace

// Looked up at each call: a reference kept across a change of process would still belong to the
// former one.
ProcessVariables& CurrentVariables() { return gCurrentProcess->State<ProcessVariables>(); }

// Null when the process has no such table, which FindIn and Store allow for.
VariableTable* TableOf(VariableScope scope) {
  switch (scope) {
    case kLocal: return CurrentVariables().localTable.get();
    case kInterprocess: return &gVariableTable;
    default: return CurrentVariables().processTable.get();
  }
}

VariableTable* GetProcessVariableTable(int processNumber) {
  if (!IsProcessAlive(processNumber)) return nullptr;
  return ProcessByNumber(processNumber)->State<ProcessVariables>().processTable.get();
}

VariableEntry* FindVariableEntry(std::string_view name, VariableScope scope) {
  VariableEntry* cell = HostCellOf(name, scope);
  if (!cell) return FindIn(TableOf(scope), name);
  // Host cells are reported as declared. The found index keeps its earlier value, since a cell has
  // no place in a table.
  CurrentVariables().foundVariableFlags = cell->flags | kVariableDeclared;
  return cell;
}

// Whole variables of each scope are stored through here, which keeps the choice between host cell
// and table entry in one place.
void StoreVariableValue(VariableEntry& entry, TypedValue value) {
  if (IsHostCell(entry)) return StoreInHostCell(entry, std::move(value));
  MarkChanged(entry, gMarkChanges);
  entry.value = std::move(value);
}

TypedValue FindVariable(std::string_view name) {
  return ValueOf(FindVariableEntry(name, kInterprocess));
}

void SetVariable(std::string_view name, TypedValue value) {
  Store(name, kInterprocess, std::move(value));
}

int FindVariableIndex(std::string_view name) { return gVariableTable.FindVariableIndex(name); }

TypedValue FindVariableInProcess(std::string_view name) {
  return ValueOf(FindVariableEntry(name, kProcess));
}

void SetVariableInProcess(std::string_view name, TypedValue value) {
  Store(name, kProcess, std::move(value));
}

int FindVariableIndexInProcess(std::string_view name) {
  return TableOf(kProcess)->FindVariableIndex(name);
}

TypedValue FindLocalVariable(std::string_view name) {
  return ValueOf(FindVariableEntry(name, kLocal));
}

void SetLocalVariable(std::string_view name, TypedValue value) {
  Store(name, kLocal, std::move(value));
}

TypedValue FindConstant(std::string_view name) { return ValueOf(FindIn(&gConstants, name)); }

void SetConstant(std::string_view name, TypedValue value) {
  // Assigned directly, without marking a change, which leaves alone the changeMask where a
  // constant keeps its number.
  if (VariableEntry* entry = gConstants.FindOrCreate(name)) entry->value = std::move(value);
}

TypedValue GetVariableValue(std::string_view name) {
  const Target target = ResolveTarget(name);
  // Looked up again under the resolved name, which may have gained a number; this also brings the
  // found index and flags up to date.
  if (!target.array) return ValueOf(FindVariableEntry(target.name, target.scope));
  const ProcessVariables& state = CurrentVariables();
  // The index is present whenever the target is an array, since ResolveTarget returns earlier
  // without one.
  return GetArrayElement(target.array->value, *state.elementIndex, state.secondIndex);
}

void SetVariableValue(std::string_view name, TypedValue value) {
  const Target target = ResolveTarget(name);
  if (!target.array) return Store(target.name, target.scope, std::move(value));
  const ProcessVariables& state = CurrentVariables();
  // The element is changed inside the entry, without StoreVariableValue, so the mark has to be
  // made here.
  MarkChanged(*target.array, gMarkChanges && target.scope == kInterprocess);
  SetArrayElement(target.array->value, value, *state.elementIndex, state.secondIndex);
}

TypedValue GetVariableWithElement(const VariableRef& variable) {
  Address(variable);
  return GetVariableValue(variable.name);
}

void SetVariableWithElement(const VariableRef& variable, TypedValue value) {
  Address(variable);
  SetVariableValue(variable.name, std::move(value));
}

void SetNumericVariable(const VariableRef& variable, int32_t number) {
  // Read first to learn the kind: a longint stays a longint, and anything else, a missing variable
  // included, gets a real. The store addresses the variable anew, because resolving a numbered
  // name clears the element index.
  const bool whole = GetVariableWithElement(variable).Is(ValueKind::kLongint);
  SetVariableWithElement(variable, whole ? TypedValue::Longint(number) : TypedValue::Real(number));
}

void SetBooleanVariable(const VariableRef& variable, bool truth) {
  SetVariableWithElement(variable, TypedValue::Boolean(truth));
}

void SetDateVariable(const VariableRef& variable, DateRecord date) {
  SetVariableWithElement(variable, TypedValue::Date(date));
}

void SetStringVariable(const VariableRef& variable, std::string_view text) {
  // Starts from the current value, which SetValueFromString changes in place before it is stored
  // under the same reference.
  TypedValue value = GetVariableWithElement(variable);
  SetValueFromString(text, value);
  SetVariableWithElement(variable, std::move(value));
}

// Puts the run-time prefix in place of the marker character. A name that is the marker alone, or
// has none, is returned as it is.
Str255 StripLeadingMarker(std::string_view name) {
  constexpr char kInterprocessMarker = '\xD7';
  if (name.size() < 2 || name.front() != kInterprocessMarker) return name;
  return Str255(gRunTimePrefix) += name.substr(1);
}

VariableRef CopyVariableRef(const VariableRef& argument) {
  // The second index is not carried over.
  return {argument.name, argument.scope, argument.elementIndex};
}

bool SameVariableRef(const VariableRef& a, const VariableRef& b) {
  return GetVariableRefName(a) == GetVariableRefName(b);
}

void PublishOKVariable() {
  if (CurrentProcessNumber() == kNoProcess) return;
  const int ok = gCurrentProcess->okValue;
  TypedValue value = FindVariableInProcess(kOKVariable);
  // An Int64 variable keeps its kind; other values, the undefined one of a missing variable
  // included, go through StoreLongInValue.
  if (value.Is(ValueKind::kInt64)) {
    value = TypedValue::Int64(ok);
  } else {
    StoreLongInValue(ok, value);
  }
  SetVariableInProcess(kOKVariable, std::move(value));
}

bool IsOKVariableSet() {
  const TypedValue value = FindVariableInProcess(kOKVariable);
  // The second test looks at the low 32 bits alone, so an Int64 of 4294967297 counts as set too.
  return value.IsNumber() && (value.AsReal() == 1 || static_cast<int32_t>(value.AsInt64()) == 1);
}

Delimiters GetDelimiterVariables() {
  const Delimiters usual;
  // A variable that is missing or holds an empty text gives the default delimiter instead.
  return {ReadDelimiter(kFieldDelimiterVariable, usual.field),
          ReadDelimiter(kRecordDelimiterVariable, usual.record)};
}

void SetDelimiterVariables(Delimiters delimiters) {
  WriteDelimiter(kFieldDelimiterVariable, delimiters.field);
  WriteDelimiter(kRecordDelimiterVariable, delimiters.record);
}

}  // namespace zq
