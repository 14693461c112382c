#pragma once

#include <cstdint>
#include <string_view>

#include "language/dispatch/routine_call.h"
#include "language/values/typed_value.h"
#include "platform/text/pstring.h"

// The routines that return a list fill an array variable that the method passes. Each binds the
// argument with the count it expects (0 when it finds the entries as it goes), sets or appends the
// elements, and stores the array back. The text or string array waits in the running process's
// slot in between, so that only one is bound at a time:
//
//   BindStringArrayArgument(frame, 1, 0);
//   for (const Str255& name : names) AppendArrayElementString(name.View());
//   StoreArrayArgument(frame, 1);
//
// A string array keeps its width, and its elements are cut to it; any other value becomes a text
// array. While a host keeps the variables (compiled mode) a value of another kind raises error 61.

namespace zq {

// Text or string arrays; longint, integer or real arrays.
bool HoldsTextArray(const TypedValue& value);
bool HoldsNumericArray(const TypedValue& value);

void BindStringArrayArgument(RoutineCallFrame& frame, int i, int32_t count);
void AppendArrayElementString(std::string_view text);
// An empty text leaves the element empty; an index outside the array does nothing.
void SetArrayElementString(int32_t index, std::string_view text);
// Nothing here calls this: the routines that bind a text array only fill it.
Str255 GetArrayElementString(int32_t index);
// The count of a text or string array argument; -1 for any other value.
// Nothing here calls this: no routine here asks the size of a text array that it is given.
int32_t ArrayArgumentSize(RoutineCallFrame& frame, int i);
// After a growth of the array was refused the array is dropped and the error reported (class 62).
void StoreArrayArgument(RoutineCallFrame& frame, int i);

// A longint, integer or real array keeps its kind; any other value becomes a real array. True
// when the array cannot be had (an error is pending; class 62 when its room was refused).
[[nodiscard]] bool BindNumericArrayArgument(RoutineCallFrame& frame, int i, int32_t count,
                                            TypedValue& array);
// As a longint, an integer or a real, by the array's kind.
void SetNumericArrayElement(TypedValue& array, int32_t index, int32_t number);
void StoreNumericArray(RoutineCallFrame& frame, int i, TypedValue array);

// Empty the referenced variable as a text or string array (or as a numeric array; an undefined
// value becomes a longint array), store the empty array back, and give it for filling; the Store
// calls write the filled array back.
TypedValue LoadAndClearTextArrayVariable(const VariableRef& reference);
TypedValue LoadAndClearLongArrayVariable(const VariableRef& reference);
void StoreTextArrayVariable(const VariableRef& reference, TypedValue array);
void StoreLongArrayVariable(const VariableRef& reference, TypedValue array);

}  // namespace zq
