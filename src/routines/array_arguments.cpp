#include "routines/array_arguments.h"

#include "foundation/memory/handles.h"
#include "language/values/arrays.h"
#include "language/values/host.h"
#include "language/values/value_array.h"
#include "language/values/variables.h"
#include "shell/process/process.h"
#include "shell/reporting/errors.h"

namespace zq {

namespace {

constexpr Error kErrNotAnArrayVariable{61};
constexpr ErrorClassIndex kArrayMemoryClass{62};

// The array between binding and storing.
struct BoundArray {
  TypedValue array;
};
TypedValue& Slot() { return gCurrentProcess->State<BoundArray>().array; }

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

bool MemoryFailed() { return gLayerError == kErrMemoryFull; }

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
  Slot() = TypedValue(std::move(array));
}

void AppendArrayElementString(std::string_view text) {
  if (MemoryFailed()) return;
  if (ValueArray* array = Slot().AsArray()) (void)array->Append(TypedValue::Text(text));
}

void SetArrayElementString(int32_t index, std::string_view text) {
  if (MemoryFailed() || text.empty()) return;
  if (ValueArray* array = Slot().AsArray()) (void)array->Set(index, TypedValue::Text(text));
}

Str255 GetArrayElementString(int32_t index) { return GetStringElement(Slot(), index); }

int32_t ArrayArgumentSize(RoutineCallFrame& frame, int i) {
  const TypedValue value = GetArgValue(frame, i);
  return HoldsTextArray(value) ? value.AsArray()->Count() : -1;
}

void StoreArrayArgument(RoutineCallFrame& frame, int i) {
  TypedValue array = std::exchange(Slot(), TypedValue());
  if (MemoryFailed()) return ReportLanguageError(kArrayMemoryClass, gLayerError);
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
  return MemoryFailed() || gLanguageError != kNoErr;
}

void SetNumericArrayElement(TypedValue& array, int32_t index, int32_t number) {
  if (ValueArray* elements = array.AsArray())
    (void)elements->Set(index, TypedValue::Longint(number));
}

void StoreNumericArray(RoutineCallFrame& frame, int i, TypedValue array) {
  if (MemoryFailed()) return ReportLanguageError(kArrayMemoryClass, gLayerError);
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
