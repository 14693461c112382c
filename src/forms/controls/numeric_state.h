#pragma once

#include "forms/bound_variable.h"

// Controls keep their state as a small number in a variable of any numeric kind. The 64-bit kind
// keeps it in its high half.

namespace zq {

// A real is cut toward zero; a kind that is no number gives 0.
inline int32_t ControlNumberOf(const TypedValue& value) {
  if (value.Is(ValueKind::kInt64)) return static_cast<int32_t>(value.AsInt64() >> 32);
  return value.IsArray() ? 0 : ValueAsLongOrSelection(value);
}

inline bool IsNonZeroNumber(const TypedValue& value) {
  return value.IsNumber() && (value.AsReal() != 0 || value.AsInt64() != 0);
}

// A longint or 64-bit variable keeps its kind; any other becomes a real.
inline void StoreControlNumber(const VariableObjectRecord& object, int32_t number) {
  TypedValue value = FindBoundVariable(object).value;
  if (value.Is(ValueKind::kInt64)) {
    value = TypedValue::Int64(int64_t{number} << 32);
  } else {
    StoreLongInValue(number, value);
  }
  SetBoundVariable(object, std::move(value));
}

}  // namespace zq
