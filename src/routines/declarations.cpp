#include "foundation/numbers/real_math.h"
#include "language/dispatch/routine_call.h"
#include "language/values/variable_table.h"
#include "language/values/variables.h"
#include "routines/install.h"

// Declarations fix the kind of variables and parameters before they are used: each argument gets
// an empty value of the kind made from what it held, and a variable is marked as declared, so
// that later assignments are held to the kind.

namespace zq {

namespace {

struct Declaration {
  int number;
  ValueKind kind;
};

constexpr int kMakeStringVariables = 293;
constexpr Declaration kDeclarations[] = {
    {282, ValueKind::kLongint},
    {283, ValueKind::kLongint},
    {352, ValueKind::kLongint},
    {284, ValueKind::kText},
    {285, ValueKind::kReal},
    {286, ValueKind::kPicture},
    {kMakeStringVariables, ValueKind::kString},
    {301, ValueKind::kPointer},
    {305, ValueKind::kBoolean},
    {306, ValueKind::kTime},
    {307, ValueKind::kDate},
    {354, ValueKind::kInt64},
    {604, ValueKind::kBlob},
};

constexpr int32_t kLongestString = 255;
constexpr uint8_t kDeclaredParameter = 1;

ValueKind KindOf(int number) {
  for (const Declaration& declaration : kDeclarations)
    if (declaration.number == number) return declaration.kind;
  return ValueKind::kLongint;
}

// The empty value of the kind that keeps what the old value can give it: a number its whole part,
// a text its characters.
TypedValue Retype(const TypedValue& old, ValueKind kind, size_t capacity) {
  switch (kind) {
    case ValueKind::kReal:
      return TypedValue::Real(old.Is(ValueKind::kLongint) || old.Is(ValueKind::kTime) ? old.AsReal()
                                                                                      : 0);
    case ValueKind::kText: return TypedValue::Text(old.Is(ValueKind::kString) ? old.AsText() : "");
    case ValueKind::kLongint:
      return TypedValue::Longint(
          old.Is(ValueKind::kReal) ? RealToLong(old.AsReal(), RoundingMode::kTowardZero) : 0);
    case ValueKind::kTime:
      return TypedValue::Time(
          old.Is(ValueKind::kReal) ? RealToLong(old.AsReal(), RoundingMode::kTowardZero) : 0);
    case ValueKind::kString: {
      const std::string_view text = old.IsText() ? old.AsText().substr(0, capacity) : "";
      return TypedValue::String(text, capacity);
    }
    default: return TypedValue::Empty(kind);
  }
}

bool HasKind(const TypedValue& value, ValueKind kind, size_t capacity) {
  return value.Is(kind) && (kind != ValueKind::kString || value.Capacity() == capacity);
}

// A declared parameter slot is flagged, so that assignments hold it to its kind.
void DeclareParameters(std::span<TypedValue> slots, ValueKind kind, size_t capacity) {
  for (TypedValue& slot : slots) {
    if (HasKind(slot, kind, capacity)) continue;
    slot = Retype(slot, kind, capacity);
    slot.flag = kDeclaredParameter;
  }
}

void DeclareVariables(RoutineCallFrame& frame) {
  const ValueKind kind = KindOf(frame.number);
  int first = 1;
  size_t capacity = 0;
  if (kind == ValueKind::kString) {
    capacity = static_cast<size_t>(std::clamp(GetArgLong(frame, 1), 1, kLongestString));
    first = 2;
  }
  for (int i = first; i <= frame.Count() && gLanguageError == kNoErr; ++i) {
    if (IsParameterArgument(frame, i)) {
      DeclareParameters(GetArgParameterSlots(frame, i), kind, capacity);
      continue;
    }
    const TypedValue old = GetArgValue(frame, i);
    if (HasKind(old, kind, capacity)) continue;
    TypedValue value = Retype(old, kind, capacity);
    AssignValueToArgument(frame, i, std::move(value));
    if (const VariableRef* variable = GetArgVariable(frame, i))
      if (VariableEntry* entry = FindVariableEntry(variable->name, variable->scope))
        entry->flags |= kVariableDeclared;
  }
}

}  // namespace

void InstallDeclarationRoutines() {
  for (const Declaration& declaration : kDeclarations)
    InstallRoutine(declaration.number, DeclareVariables);
}

}  // namespace zq
