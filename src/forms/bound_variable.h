#pragma once

#include "forms/format/form_object_record.h"
#include "language/values/typed_value.h"

// The language variable behind a variable object.

namespace zq {

struct BoundVariable {
  TypedValue value;  // undefined when there is no such variable
  bool disabled = false;
};

BoundVariable FindBoundVariable(const VariableObjectRecord& object);
void SetBoundVariable(const VariableObjectRecord& object, TypedValue value);

// The variable whose name is the object's followed by a number. Number 0 holds the count of those
// that follow.
TypedValue FindNumberedVariable(const VariableObjectRecord& object, int32_t number);

// Whether the variable that was looked up last is disabled.
bool IsFoundVariableFlagged(bool interprocess);

// Radio buttons whose variable names begin with the same letter form a group.
bool InSameRadioGroup(const VariableObjectRecord& a, const VariableObjectRecord& b);

// A longint, a real cut toward zero, or an array's current element; otherwise 0.
int32_t ValueAsLongOrSelection(const TypedValue& value);

}  // namespace zq
