#include "routines/array_arguments.h"

#include "foundation/memory/handles.h"
#include "language/values/arrays.h"
#include "language/values/host.h"
#include "language/values/value_array.h"
#include "language/values/variables.h"
#include "platform/system/fault_seam.h"
#include "shell/process/process.h"
#include "shell/reporting/errors.h"

namespace zq {

namespace {

constexpr Error kErrNotAnArrayVariable{61};
constexpr ErrorClassIndex kArrayMemoryClass{62};

// The array between binding and storing, and the first growth that was refused: the appends and
// sets after it do nothing, and the store reports it.
struct BoundArray {
  TypedValue array;
  Error refused = kNoErr;
};
BoundArray& Bound() { return gCurrentProcess->State<BoundArray>(); }
TypedValue& Slot() { return Bound().array; }

// Each growth of an array is an allocation, which may be refused.
Error Grow() { return InjectedFault(SystemCall::kAllocate); }

// False once a growth of the bound array has been refused.
bool MayGrow() {
  BoundArray& bound = Bound();
  if (!bound.refused) bound.refused = Grow();
  return !bound.refused;
}

// Under a host, whose variables keep their kinds, only an undefined variable may become an array.
// False after raising error 61.
bool MayBecomeArray(RoutineCallFrame& frame, TypedValue& value) {
  if (!gTraceHook) return true;
  if (value.IsUndefined() && MakeArrayFromUndefined(value)) return true;
  if (!value.IsUndefined()) {
    RaiseLanguageError(kErrNotAnArrayVariable, frame);
    return false;
  }
  return true;
}

}  // namespace

bool HoldsTextArray(const TypedValue& value) {
  return value.Is(ValueKind::kTextArray) || value.Is(ValueKind::kStringArray);
}

bool HoldsNumericArray(const TypedValue& value) {
  return value.Is(ValueKind::kLongintArray) || value.Is(ValueKind::kIntegerArray) ||
         value.Is(ValueKind::kRealArray);
}

void BindStringArrayArgument(RoutineCallFrame& frame, int i, int32_t count) {
  TypedValue value = GetArgValue(frame, i);
  if (!HoldsTextArray(value) && !MayBecomeArray(frame, value)) return;
  const ValueArray* held = value.AsArray();
  const bool strings = held && held->Kind() == ValueKind::kStringArray;
  ValueArray array =
      strings ? ValueArray(ValueKind::kStringArray, std::max(count, 0), held->StringWidth())
              : ValueArray(ValueKind::kTextArray, std::max(count, 0));
  Bound() = {.array = TypedValue(std::move(array))};
  (void)MayGrow();
}

void AppendArrayElementString(std::string_view text) {
  if (!MayGrow()) return;
  if (ValueArray* array = Slot().AsArray()) (void)array->Append(TypedValue::Text(text));
}

void SetArrayElementString(int32_t index, std::string_view text) {
  if (text.empty() || !MayGrow()) return;
  if (ValueArray* array = Slot().AsArray()) (void)array->Set(index, TypedValue::Text(text));
}

Str255 GetArrayElementString(int32_t index) { return GetStringElement(Slot(), index); }

int32_t ArrayArgumentSize(RoutineCallFrame& frame, int i) {
  const TypedValue value = GetArgValue(frame, i);
  return HoldsTextArray(value) ? value.AsArray()->Count() : -1;
}

void StoreArrayArgument(RoutineCallFrame& frame, int i) {
  BoundArray bound = std::exchange(Bound(), {});
  if (bound.refused) return ReportLanguageError(kArrayMemoryClass, bound.refused);
  TypedValue& array = bound.array;
  if (array.IsArray()) AssignValueToArgument(frame, i, std::move(array));
}

bool BindNumericArrayArgument(RoutineCallFrame& frame, int i, int32_t count, TypedValue& array) {
  array = GetArgValue(frame, i);
  if (!HoldsNumericArray(array)) {
    if (!MayBecomeArray(frame, array)) return true;
    if (!HoldsNumericArray(array)) array = TypedValue(ValueArray(ValueKind::kRealArray));
  }
  ValueArray* elements = array.AsArray();
  array = TypedValue(ValueArray(elements->Kind(), std::max(count, 0)));
  if (const Error refused = Grow()) {
    ReportLanguageError(kArrayMemoryClass, refused);
    return true;
  }
  return gLanguageError != kNoErr;
}

void SetNumericArrayElement(TypedValue& array, int32_t index, int32_t number) {
  if (ValueArray* elements = array.AsArray())
    (void)elements->Set(index, TypedValue::Longint(number));
}

void StoreNumericArray(RoutineCallFrame& frame, int i, TypedValue array) {
  AssignValueToArgument(frame, i, std::move(array));
}

TypedValue LoadAndClearTextArrayVariable(const VariableRef& reference) {
  TypedValue value = GetVariableWithElement(reference);
  ResetTextArray(value);
  SetVariableWithElement(reference, value);
  return value;
}

TypedValue LoadAndClearLongArrayVariable(const VariableRef& reference) {
  TypedValue value = GetVariableWithElement(reference);
  ResetNumericArray(value);
  SetVariableWithElement(reference, value);
  return value;
}

void StoreTextArrayVariable(const VariableRef& reference, TypedValue array) {
  SetVariableWithElement(reference, std::move(array));
}

void StoreLongArrayVariable(const VariableRef& reference, TypedValue array) {
  SetVariableWithElement(reference, std::move(array));
}

}  // namespace zq
