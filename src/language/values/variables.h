#pragma once

#include "language/values/host.h"
#include "language/values/variable_table.h"
#include "shell/settings/program_settings.h"

// The language's variables. A lookup gives a copy, which is cheap, and an undefined value for a
// variable that does not exist; a store creates the variable and marks it as changed.

namespace zq {

inline VariableTable gVariableTable;  // the interprocess variables

// With fewer than 32 views every store marks its variable; with more, only the interprocess ones.
inline int16_t gViewCount = 0;
inline bool gMarkChanges = true;
// Lets x{3} silently mean the variable x3 when x is no array; a setting of the structure, read as
// a database opens.
inline bool gNumberedVariableMode = false;

// What each process keeps about its variables.
struct ProcessVariables {
  // Shared by processes that use the variables of process 1. While a dialog's context is entered
  // the dialog's table stands here. Never null.
  std::shared_ptr<VariableTable> processTable = std::make_shared<VariableTable>();
  std::shared_ptr<VariableTable> localTable;  // of the running method, if it has one

  // What GetVariableValue and SetVariableValue address.
  VariableScope variableAccessMode = VariableScope::kProcess;
  ElementIndex elementIndex = kNoElement;
  ElementIndex secondIndex = kNoElement;

  // The outcome of the last lookup: the entry's index (0 or less: none) and its flags.
  int foundVariableIndex = 0;
  uint16_t foundVariableFlags = 0;
};
ProcessVariables& CurrentVariables();
// Where the variables of the scope are looked up now; null for locals outside a method.
VariableTable* TableOf(VariableScope scope);
// The process variables of another process; null when it does not exist or has ended.
VariableTable* GetProcessVariableTable(int processNumber);

// Interprocess variables.
TypedValue FindVariable(std::string_view name);
void SetVariable(std::string_view name, TypedValue value);
int FindVariableIndex(std::string_view name);

// Variables of the running process, or of the dialog whose context is entered.
TypedValue FindVariableInProcess(std::string_view name);
void SetVariableInProcess(std::string_view name, TypedValue value);
// Nothing here calls this: no routine here asks where a variable stands in its table.
int FindVariableIndexInProcess(std::string_view name);  // 0 or less when there is none

// Without a running method there are no locals, and nothing is stored.
TypedValue FindLocalVariable(std::string_view name);
void SetLocalVariable(std::string_view name, TypedValue value);

TypedValue FindConstant(std::string_view name);
// Nothing here calls this: named constants come encoded in the tokens; none is added by name.
void SetConstant(std::string_view name, TypedValue value);

// The entry itself, for its flags and change bits or to change an array in place; null when there
// is none. In compiled mode it may be a cell of the host.
VariableEntry* FindVariableEntry(std::string_view name,
                                 VariableScope scope = VariableScope::kProcess);
void StoreVariableValue(VariableEntry& entry, TypedValue value);

// A store marks the entry for the views to redraw.
inline void MarkChanged(VariableEntry& entry, bool always) {
  if (gViewCount < kChangeBitCount || always) entry.changeMask = kAllChangeBits;
}
// A real into an entry that holds one and is no cell of the host, in place. Loops store so at
// every pass, so this stays where they can take it without a call.
inline void OverwriteReal(VariableEntry& entry, double& real, double number, bool markAlways) {
  MarkChanged(entry, markAlways);
  real = number;
  entry.value.flag = 0;
}
// StoreVariableValue for a real, in place when the entry holds a real.
inline void StoreRealInPlace(VariableEntry& entry, double number) {
  double* real = entry.value.RealNumber();
  if (!real || IsHostCell(entry)) [[unlikely]] {
    return StoreVariableValue(entry, TypedValue::Real(number));
  }
  OverwriteReal(entry, *real, number, gMarkChanges);
}

// A variable or one of its elements, as the process's access mode and indexes say.
TypedValue GetVariableValue(std::string_view name);
void SetVariableValue(std::string_view name, TypedValue value);
// The same, with the mode and indexes taken from the reference.
TypedValue GetVariableWithElement(const VariableRef& variable);
void SetVariableWithElement(const VariableRef& variable, TypedValue value);

void SetNumericVariable(const VariableRef& variable, int32_t number);  // a longint stays one
void SetBooleanVariable(const VariableRef& variable, bool truth);
void SetDateVariable(const VariableRef& variable, DateRecord date);
void SetStringVariable(const VariableRef& variable, std::string_view text);  // a string stays one

// gRunTimePrefix (program_settings.h) marks interprocess names in source text.
// Puts that prefix in place of the one-character mark with which stored names begin.
Str255 StripLeadingMarker(std::string_view name);

// The reference that a routine's variable argument stands for: it has no second index.
// Nothing here calls this: a routine's variable argument reaches it here as a VariableRef already.
VariableRef CopyVariableRef(const VariableRef& argument);
bool SameVariableRef(const VariableRef& a, const VariableRef& b);

// Copies the running process's okValue into its variable "OK".
void PublishOKVariable();
bool IsOKVariableSet();

// The characters that part fields and records in text files: "FLDdelimit" and "RECdelimit".
struct Delimiters {
  uint8_t field = '\t';
  uint8_t record = '\r';
};
Delimiters GetDelimiterVariables();
void SetDelimiterVariables(Delimiters delimiters);

}  // namespace zq
