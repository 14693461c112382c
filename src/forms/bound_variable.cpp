/*
 * Reaches a form object's variable by its name, among the interprocess variables or those of the
 * current process as the object says. Each lookup leaves flags in CurrentVariables(), and
 * FindBoundVariable reads them straight after its own lookup. Another lookup in between would put
 * a different variable's flags into the result.
 */
#include "forms/bound_variable.h"

#include <cmath>

#include "foundation/text/text_compare.h"
#include "language/values/host.h"
#include "language/values/variables.h"

namespace zq {
namespace {

TypedValue FindInScopeOf(const VariableObjectRecord& object, std::string_view name) {
  return object.interprocess ? FindVariable(name) : FindVariableInProcess(name);
}

char GroupLetter(const VariableObjectRecord& object) {
  // A compiled name carries its first letter after the direct reference.
  constexpr size_t kAfterDirectReference = 5;
  // With compiled names the letter at index 5 counts, provided the name has at least six
  // characters; a shorter name falls back to its first letter.
  const size_t at =
      gCompiledMode && object.varName.size() > kAfterDirectReference ? kAfterDirectReference : 0;
  return object.varName.empty() ? '\0' : UpperCaseCharStrip(object.varName[at]);
}

}  // namespace

BoundVariable FindBoundVariable(const VariableObjectRecord& object) {
  TypedValue value = FindInScopeOf(object, object.varName);
  return {std::move(value), IsFoundVariableFlagged(object.interprocess)};
}

void SetBoundVariable(const VariableObjectRecord& object, TypedValue value) {
  (object.interprocess ? SetVariable : SetVariableInProcess)(object.varName, std::move(value));
}

TypedValue FindNumberedVariable(const VariableObjectRecord& object, int32_t number) {
  return FindInScopeOf(object, object.varName.ToString() + std::to_string(number));
}

bool IsFoundVariableFlagged(bool) {
  return CurrentVariables().foundVariableFlags & kVariableDisabled;
}

bool InSameRadioGroup(const VariableObjectRecord& a, const VariableObjectRecord& b) {
  return a.subKind == b.subKind && GroupLetter(a) == GroupLetter(b);
}

int32_t ValueAsLongOrSelection(const TypedValue& value) {
  if (const ValueArray* array = value.AsArray()) return array->current;
  if (value.Is(ValueKind::kLongint)) return value.AsLong();
  // Cutting before the conversion fixes the result at -2 for -2.7.
  return value.Is(ValueKind::kReal) ? TypedValue::Real(std::trunc(value.AsReal())).AsLong() : 0;
}

}  // namespace zq
