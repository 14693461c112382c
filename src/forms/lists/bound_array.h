#pragma once

// The array that a tab control, a drop-down list or a combo box shows. Its current element is the
// user's choice, and element 0 holds what was typed into a combo box.

#include <optional>
#include <string>

#include "language/values/typed_value.h"

namespace zq {

struct VariableObjectRecord;

// Nothing unless the variable is an array of numbers, dates or texts.
std::optional<ValueArray> GetBoundArray(const VariableObjectRecord& object);
void SetBoundArray(const VariableObjectRecord& object, const ValueArray& array);
// The last element that can be the current one.
int LastChoosableElement(const ValueArray& array);

// In the object's display format; nothing outside the array.
std::optional<std::string> GetArrayElementText(const VariableObjectRecord& object,
                                               const ValueArray& array, int element);

// The boolean array whose name is the variable's followed by "_".
std::optional<ValueArray> FindTabEnableArray(const VariableObjectRecord& object);
// True too for an element past the end.
bool IsBoolArrayElementSet(const ValueArray& array, int element);

// An element whose text is "-" is a separator, and cannot be chosen.
bool IsSelectableElement(const VariableObjectRecord& object, const ValueArray& array, int element);
// The nearest selectable element in the direction of `step`; `from` when there is none.
int StepSelectableElement(const VariableObjectRecord& object, const ValueArray& array, int from,
                          int step);
// The element whose text comes first at or after gListTypeAheadText; 0 when there is none.
int FindTypedElement(const VariableObjectRecord& object, const ValueArray& array);
void CopyElementToElementZero(ValueArray& array, int element);

}  // namespace zq
