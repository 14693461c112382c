/*
 * Connects list-like form objects with the arrays in their language variables. The choosable
 * elements count from 1. An element's text in the object's format decides whether it can be
 * chosen, and both stepping with the keys and the search for typed text rest on that test.
 */
#include "forms/lists/bound_array.h"

#include <algorithm>

#include "forms/bound_variable.h"
#include "forms/drawing/value_display.h"
#include "forms/format/form_object_record.h"
#include "forms/lists/list_interaction.h"
#include "foundation/text/text_compare.h"
#include "language/values/variables.h"

namespace zq {

std::optional<ValueArray> GetBoundArray(const VariableObjectRecord& object) {
  const TypedValue value = FindBoundVariable(object).value;
  switch (value.Kind()) {
    case ValueKind::kRealArray:
    case ValueKind::kIntegerArray:
    case ValueKind::kLongintArray:
    case ValueKind::kDateArray:
    case ValueKind::kTextArray:
    case ValueKind::kStringArray: return *value.AsArray();
    default: return std::nullopt;
  }
}

void SetBoundArray(const VariableObjectRecord& object, const ValueArray& array) {
  SetBoundVariable(object, TypedValue(array));
}

// The current element is kept within 16 bits: of 40000 elements the first 32767 can be chosen.
int LastChoosableElement(const ValueArray& array) { return std::min(array.Count(), INT16_MAX); }

std::optional<std::string> GetArrayElementText(const VariableObjectRecord& object,
                                               const ValueArray& array, int element) {
  const TypedValue value = array.Get(element);
  if (value.IsUndefined()) return std::nullopt;
  // An empty text skips the formatting, and stays distinct from the nothing that an element
  // outside the array gives.
  if (value.IsText() && value.AsText().empty()) return std::string();
  return FormatDisplayValue(value, object.text);
}

// For a variable vTabs this is vTabs_, sought among the interprocess variables or the process's
// own as the object says.
std::optional<ValueArray> FindTabEnableArray(const VariableObjectRecord& object) {
  Str31 name = object.varName;
  name += '_';
  const TypedValue value = object.interprocess ? FindVariable(name) : FindVariableInProcess(name);
  if (!value.Is(ValueKind::kBooleanArray)) return std::nullopt;
  return *value.AsArray();
}

bool IsBoolArrayElementSet(const ValueArray& array, int element) {
  // An element that the array lacks counts as set, so a short array turns off only elements it
  // holds.
  return !array.Contains(element) || array.Get(element).AsBoolean();
}

bool IsSelectableElement(const VariableObjectRecord& object, const ValueArray& array, int element) {
  if (element < 1 || element > LastChoosableElement(array)) return false;
  const std::optional<std::string> text = GetArrayElementText(object, array, element);
  return text && text != "-";
}

// The start is brought to 0 or one past the end at most: with 5 elements, a start of 99 and a step
// of -1, element 5 is tried first. The step must not be 0, or the loop could stay on one element.
int StepSelectableElement(const VariableObjectRecord& object, const ValueArray& array, int from,
                          int step) {
  const int last = LastChoosableElement(array);
  for (int element = std::clamp(from, 0, last + 1) + step; element >= 1 && element <= last;
       element += step) {
    if (IsSelectableElement(object, array, element)) return element;
  }
  return from;
}

// The array need not be sorted, so all of it is searched. After typing "m", the elements pear, nut
// and kiwi give 2: pear is taken, nut comes before it, and kiwi comes before "m". Of equal texts
// the first stays.
int FindTypedElement(const VariableObjectRecord& object, const ValueArray& array) {
  int best = 0;
  Str255 bestText;
  for (int element = 1; element <= LastChoosableElement(array); ++element) {
    if (!IsSelectableElement(object, array, element)) continue;
    const Str255 text = *GetArrayElementText(object, array, element);
    if (CompareTextWildcard(text, gListTypeAheadText) == TextOrder::kBefore) continue;
    if (best && CompareTextWildcard(text, bestText) != TextOrder::kBefore) continue;
    best = element;
    bestText = text;
  }
  return best;
}

void CopyElementToElementZero(ValueArray& array, int element) { array.Set(0, array.Get(element)); }

}  // namespace zq
