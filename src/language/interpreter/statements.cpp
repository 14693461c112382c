// Statements: a call, or an assignment to a field, a variable or one of its elements, a character
// of a text, a parameter, or what a pointer leads to. Assignment is where values meet the types
// of fields and of declared variables.

#include <cmath>

#include "foundation/numbers/real_math.h"
#include "language/interpreter/evaluator.h"
#include "language/values/arrays.h"
#include "language/values/field_values.h"
#include "language/values/host.h"
#include "language/values/variables.h"
#include "storage/records/record_buffer.h"
#include "storage/records/record_helpers.h"

namespace zq {
namespace {

using enum TokenKind;
using Kind = AssignmentTarget::Kind;

// Runs a line as one statement and stores the value it assigns. ExecuteStatement gathers a target
// and perhaps a character index from the tokens, evaluates the right side, and passes all three to
// Assign, which picks the store for a field, a parameter or a variable. EvaluateReference and
// ParseVariableTarget turn tokens into a target, following pointers on the way; the argument
// parser of routine calls uses EvaluateReference too. Where the destination has a fixed kind, the
// value is converted first or refused. The Evaluator's current line supplies the parameters and
// the record.
constexpr uint16_t kIndexedParameter = 65535;
constexpr int kMaxAlphaIndex = 80;
// Routines whose result may be a target, when it is a pointer.
constexpr std::array kTargetRoutines = {308, 304, 252, 253, 278};

// A project method is not listed: ExecuteStatement calls it in a case of its own, since a try
// through EvaluateReference and a rewind would run it twice. A command counts only if its number
// is in kTargetRoutines; the others run as plain statements.
bool MayStartTarget(const Token& token) {
  switch (token.kind) {
    case kField:
    case kProcessVariable:
    case kLocalVariable:
    case kVariableByName:
    case kParameter:
    case kOpenParenthesis:
    case kInterprocessVariable: return true;
    case kCommand: return std::ranges::find(kTargetRoutines, token.number) != kTargetRoutines.end();
    default: return false;
  }
}

AssignmentTarget PointerTarget(const ValuePointer& pointer) {
  if (const auto* field = std::get_if<FieldReference>(&pointer)) {
    return {.kind = Kind::kField, .field = *field};
  }
  return {.kind = Kind::kVariable, .variable = std::get<VariableRef>(pointer)};
}

// The value with one character replaced; nothing for a value that is no text, or outside it.
std::optional<TypedValue> WithCharacter(const TypedValue& text, int32_t index,
                                        const TypedValue& value) {
  if (!text.IsText()) return std::nullopt;
  std::string characters(text.AsText());
  const std::string_view replacement = value.AsText();
  const size_t limit = text.Is(ValueKind::kString) ? text.Capacity() : characters.size();
  // Positions count from 1, and only the first character of the replacement is used: position 3 of
  // abcd with XY gives abXd. A position outside the text or an empty replacement gives an
  // unchanged copy, so callers see no error; nothing is returned only for a value that is no text.
  if (index >= 1 && static_cast<size_t>(index) <= std::min(limit, characters.size()) &&
      !replacement.empty()) {
    characters[static_cast<size_t>(index - 1)] = replacement.front();
  }
  TypedValue changed = text;
  SetValueFromString(characters, changed);
  return changed;
}

// Kinds that are not listed, such as pointers, arrays and undefined values, are passed over by
// AssignToField without an error.
bool CarriesNothing(const TypedValue& value) {
  switch (value.Kind()) {
    case ValueKind::kReal:
    case ValueKind::kText:
    case ValueKind::kString:
    case ValueKind::kDate:
    case ValueKind::kBoolean:
    case ValueKind::kLongint:
    case ValueKind::kTime:
    case ValueKind::kInt64:
    case ValueKind::kPicture:
    case ValueKind::kBlob: return false;
    default: return true;
  }
}

}  // namespace

// Typed assignment: a declared variable or parameter keeps its kind. False, with error 54, when
// the value does not convert.
bool AssignKeepingKind(const TypedValue& value, TypedValue& target) {
  const bool numeric = value.IsNumber() || value.Is(ValueKind::kTime);
  bool accepted = false;
  // The target's kind decides what is let in: numbers and times for the four numeric kinds, either
  // text kind for a text or string, and otherwise the same kind only. A boolean is thus refused by
  // a longint.
  switch (target.Kind()) {
    case ValueKind::kReal:
    case ValueKind::kLongint:
    case ValueKind::kTime:
    case ValueKind::kInt64: accepted = numeric; break;
    case ValueKind::kText:
    case ValueKind::kString: accepted = value.IsText(); break;
    default: accepted = value.Kind() == target.Kind(); break;
  }
  if (accepted && target.Is(ValueKind::kInt64) && value.Is(ValueKind::kReal)) {
    AssignValue(TypedValue::Int64(SaturateToInt64(value.AsReal())), target);
    return true;
  }
  // The step through double is exact for whole numbers that fit 32 bits, so only values outside
  // that range are altered before the conversion.
  if (accepted && (target.Is(ValueKind::kLongint) || target.Is(ValueKind::kTime)) &&
      value.Is(ValueKind::kInt64)) {
    ConvertValue(TypedValue::Longint(SaturateToInt32(double(value.AsInt64()))), target);
    return true;
  }
  // Kinds that agree can still fail to convert, so the answer of ConvertValue replaces accepted
  // and a refusal reaches the same alert.
  if (accepted && (accepted = ConvertValue(value, target))) return true;
  ShowRuntimeErrorAlert(kErrWrongValueKind, gLineContext ? gLineContext->code : nullptr,
                        kNoTokenPosition);
  return false;
}

void Evaluator::ExecuteStatement() {
  AssignmentTarget target;
  ElementIndex character = kNoElement;
  bool assigned = false;
  while (!Failed()) {
    const Token& next = PeekToken();
    if (next.kind == kEndOfLine || next.kind == kComment) break;
    if (next.kind == kUnresolvedName) {
      RaiseEvalError(kErrUnresolvedName);
      break;
    }
    // Tried only while there is no target. Once one is found, the tokens after it go to the
    // switch, which expects a character bracket or the assignment.
    if (target.kind == Kind::kNone && MayStartTarget(next)) {
      const size_t start = SaveEvalPosition();
      CurrentVariables().elementIndex = kNoElement;
      target = EvaluateReference();
      if (Failed()) break;
      // No target was found, so the switch reads the same token afresh. A parameter that holds no
      // pointer comes this way and becomes a target itself in the kParameter case.
      if (target.kind == Kind::kNone) RestoreEvalPosition(start);
      if (target.kind != Kind::kNone) continue;
    }
    const Token& token = NextToken();
    const bool pending = target.kind != Kind::kNone;
    switch (token.kind) {
      case kParameter: {
        if (gTraceHook) return RaiseEvalError(kErrLocalInCompiledMode);
        int32_t number = token.number;
        if (number == kIndexedParameter) {
          const std::optional<TypedValue> index = ReadBracedIndex();
          const std::optional<int32_t> value = index ? IndexValue(*index) : std::nullopt;
          if (!value) return RaiseEvalError(kErrElementIndexKind);
          // The index is used as the parameter's number with its sign unchanged, because
          // AssignToParameter ignores negative numbers.
          number = *value;
        }
        target = {.kind = Kind::kParameter, .parameter = static_cast<int16_t>(number)};
        continue;
      }
      // The index is only remembered here; it takes effect when the assignment is reached.
      case kOpenCharacterBracket: {
        const std::optional<int32_t> index = ReadNumericIndex(kErrCharacterIndex);
        if (!index) return;
        character = *index;
        continue;
      }
      case kCommand: {
        if (pending) return RaiseEvalError(kErrTargetWithoutAssignment);
        CommandStatement(token.number);
        return;
      }
      case kProjectMethod: {
        if (pending) return RaiseEvalError(kErrTargetWithoutAssignment);
        TypedValue result;
        EvaluateMethodCall(token, result);
        // A method's result can be the target, but only as a pointer followed by the pointer
        // operator. Otherwise the call was the whole statement and its result is dropped.
        const ValuePointer* pointer = result.AsPointer();
        if (pointer && !Failed() && PeekToken().kind == kPointerOperator) {
          NextToken();
          target = PointerTarget(*pointer);
          continue;
        }
        return;
      }
      case kExternalRoutine: {
        if (pending) return RaiseEvalError(kErrTargetWithoutAssignment);
        ExternalCallStatement(token);
        return;
      }
      case kAssignment: {
        if (!pending) return RaiseEvalError(kErrTargetWithoutAssignment);
        TypedValue value;
        // The target, with any index expressions in it, has been read by now, so those run before
        // the right side. If the right side fails, nothing is stored.
        Evaluate(value);
        if (!Failed()) Assign(target, value, character);
        assigned = true;
        return;
      }
      // Leaves the switch and then, by the break below it, the loop. The other cases continue or
      // return, and tokens without a case are passed over.
      case kEndOfLine: break;
      default: continue;
    }
    break;
  }
  // The line ended after a target with no assignment, for example a variable standing alone.
  if (target.kind != Kind::kNone && !assigned && !Failed()) {
    RaiseEvalError(kErrTargetWithoutAssignment);
  }
}

// A variable, variable by name or parameter token (the next token) as a target, following a
// pointer chain to the variable or field at its end.
AssignmentTarget Evaluator::ParseVariableTarget(const Token& token) {
  AssignmentTarget target;
  NextToken();
  if (token.kind == kParameter) {
    // Only a parameter that holds a pointer names a target here.
    const size_t start = SaveEvalPosition();
    TypedValue value;
    const std::vector<TypedValue>* parameters = Line().parameters;
    // The number is used directly as the index into the list, so parameter 1 is element 1. An
    // indexed parameter fails this test, leaves value empty and gives no target here.
    if (token.number < kIndexedParameter && parameters && token.number < parameters->size()) {
      value = (*parameters)[token.number];
    }
    if (value.AsPointer() && PeekToken().kind == kPointerOperator) {
      NextToken();
      return PointerTarget(*value.AsPointer());
    }
    RestoreEvalPosition(start);
    return {};
  }
  VariableRef& variable = target.variable;
  variable.scope = ScopeOfToken(token.kind);
  if (token.kind == kVariableByName) {
    // The name comes from an expression in parentheses, and without them the token gives no
    // target. An empty name is turned down further below.
    if (PeekToken().kind != kOpenParenthesis) return {};
    NextToken();
    TypedValue name;
    Evaluate(name);
    if (Failed()) return {};
    if (!name.IsText()) {
      RaiseEvalError(kErrNotAText);
      return {};
    }
    variable.name = name.AsText();
  } else {
    variable.name = token.text;
  }
  // Reads up to two braced indexes, the element first and then the second index, and stops at the
  // first one that is absent.
  for (ElementIndex* index : {&variable.elementIndex, &variable.secondIndex}) {
    const std::optional<TypedValue> value = ReadBracedIndex();
    if (!value) break;
    const std::optional<int32_t> number = IndexValue(*value);
    if (!number) {
      RaiseEvalError(kErrElementIndexKind);
      return {};
    }
    *index = *number;
  }
  target.kind = variable.name.empty() ? Kind::kNone : Kind::kVariable;
  // A pointer chain: the variable that a pointer variable leads to.
  while (target.kind == Kind::kVariable && PeekToken().kind == kPointerOperator) {
    // variable refers to target.variable, so after each step it names the variable just reached
    // and the next round reads that one. If p points to q and q to r, two pointer operators after
    // p lead to r. The chain ends at a field, at a value that is no pointer, or when no operator
    // follows.
    const TypedValue value = GetVariableWithElement(variable);
    const ValuePointer* pointer = value.AsPointer();
    if (!pointer) break;
    NextToken();
    target = PointerTarget(*pointer);
    // An index after the operator selects an element of the variable pointed to, unless the
    // pointer already leads to an element.
    if (target.kind == Kind::kVariable && target.variable.elementIndex == kNoElement) {
      if (const std::optional<TypedValue> index = ReadBracedIndex()) {
        const std::optional<int32_t> number = IndexValue(*index);
        if (!number) {
          RaiseEvalError(kErrCharacterIndex);
          return {};
        }
        target.variable.elementIndex = *number;
      }
    }
  }
  return target;
}

// Gives a target of kind kNone, without an error, when the tokens form no reference. The position
// may have moved by then, so callers that want to try something else save it first and restore it.
AssignmentTarget Evaluator::EvaluateReference() {
  const Token& token = PeekToken();
  if (token.kind == kField) {
    NextToken();
    AssignmentTarget target{.kind = Kind::kField, .field = token.field};
    if (const std::optional<TypedValue> index = ReadBracedIndex()) {
      const std::optional<int32_t> number = IndexValue(*index);
      if (!number) {
        RaiseEvalError(kErrElementIndexKind);
        return {};
      }
      target.fieldElement = *number;
    }
    return target;
  }
  if (IsVariableToken(token.kind) || token.kind == kVariableByName || token.kind == kParameter) {
    return ParseVariableTarget(token);
  }
  // A call or a parenthesis that gives a pointer.
  TypedValue value;
  EvaluateExpression(value);
  const ValuePointer* pointer = value.AsPointer();
  // A pointer alone is a value; it becomes a target only when the pointer operator follows.
  if (Failed() || !pointer || PeekToken().kind != kPointerOperator) return {};
  NextToken();
  return PointerTarget(*pointer);
}

void Evaluator::Assign(const AssignmentTarget& target, const TypedValue& value,
                       ElementIndex character) {
  switch (target.kind) {
    case Kind::kField: return AssignToField(target, value, character);
    case Kind::kParameter: return AssignToParameter(target, value, character);
    case Kind::kVariable: return AssignToVariable(target, value, character);
    default: return;
  }
}

void Evaluator::AssignToField(const AssignmentTarget& target, const TypedValue& value,
                              ElementIndex character) {
  const ResolvedField field = ResolveFieldReference(target.field, line_.fieldArray, line_.record);
  // Without a resolved field or a current record the assignment does nothing and raises no error.
  // Field 0 stands for the table and cannot hold a value.
  if (!field.fields || field.field == 0 || !field.record) return;
  const FieldDescriptor& descriptor = (*field.fields)[field.field];
  if (descriptor.type == FieldType::kBlob && target.fieldElement) {
    FieldValue blob = GetFieldValue(field.fields, field.record, field.field);
    const int32_t byte = *target.fieldElement;
    // Byte positions count from 0, unlike character positions, and a position outside the BLOB
    // changes nothing, so an assignment never makes it longer. The value keeps its low 8 bits: 300
    // is stored as 44.
    if (byte >= 0 && size_t(byte) < blob.bytes.size()) {
      blob.bytes[size_t(byte)] = static_cast<char>(ValueAsLong(value));
      SetFieldValue(field.fields, *field.record, field.field, std::move(blob));
    }
    return;
  }
  if (character && value.IsText()) {
    if (descriptor.type != FieldType::kAlpha && descriptor.type != FieldType::kText) {
      return RaiseEvalError(kErrTypeMismatch);
    }
    const int32_t at = *character;
    const bool alpha = descriptor.type == FieldType::kAlpha;
    // Positions above 80 in an alpha field are ignored without an error, whatever the length of
    // its text.
    if (alpha && at > kMaxAlphaIndex) return;
    FieldValue current = GetFieldValue(field.fields, field.record, field.field);
    // Only inside the present text: a character past its end changes nothing.
    if (at >= 1 && size_t(at) <= current.bytes.size() && !value.AsText().empty()) {
      current.bytes[size_t(at - 1)] = value.AsText().front();
      SetFieldValue(field.fields, *field.record, field.field, std::move(current));
    }
    return;
  }
  if (CarriesNothing(value)) return;
  std::optional<FieldValue> stored = ConvertForField(value, descriptor);
  if (!stored && descriptor.type == FieldType::kText && !value.IsText()) stored.reset();
  // No stored value means that the field's type cannot take this one; the record is left as it
  // was.
  if (!stored) return RaiseEvalError(kErrTypeMismatch);
  SetFieldValue(field.fields, *field.record, field.field, std::move(*stored));
}

void Evaluator::AssignToParameter(const AssignmentTarget& target, const TypedValue& value,
                                  ElementIndex character) {
  std::vector<TypedValue>* parameters = line_.parameters;
  // A number outside the list is ignored, and no parameter is added for it.
  if (!parameters || target.parameter < 0 || size_t(target.parameter) >= parameters->size()) {
    return;
  }
  TypedValue& slot = (*parameters)[size_t(target.parameter)];
  if (character != kNoElement) {
    const std::optional<TypedValue> changed = WithCharacter(slot, *character, value);
    if (!changed) return RaiseEvalError(kErrNotAText);
    return AssignValue(*changed, slot);
  }
  // Two strings of different capacity count as different, so that a slot with a flag keeps its own
  // capacity.
  const bool differs = slot.Kind() != value.Kind() ||
                       (slot.Is(ValueKind::kString) && slot.Capacity() != value.Capacity());
  // A slot with a flag keeps its kind: a longint slot refuses a text with error 54. Without a
  // flag, or while still undefined, it takes the kind of the value.
  if (slot.flag != 0 && differs && !slot.IsUndefined()) {
    AssignKeepingKind(value, slot);
    return;
  }
  AssignValue(value, slot);
}

void Evaluator::AssignToVariable(const AssignmentTarget& target, const TypedValue& value,
                                 ElementIndex character) {
  VariableRef variable = target.variable;
  if (gTraceHook && variable.scope == VariableScope::kLocal) {
    return RaiseEvalError(kErrLocalInCompiledMode);
  }
  // Changes are marked only for interprocess variables, and only if marking was already on. The
  // former setting returns when the function is left, by whichever return.
  const ScopedValue marking(gMarkChanges,
                            gMarkChanges && variable.scope == VariableScope::kInterprocess);
  if (variable.elementIndex != kNoElement) {
    TypedValue array = FindByScope(variable.name, variable.scope);
    // In numbered variable mode an index on something that is no array becomes part of the name:
    // element 3 of v is the variable v3. Both indexes are then cleared and the plain variable path
    // below goes on with the new name.
    if (!IsIndexable(array)) {
      if (!gNumberedVariableMode) return RaiseEvalError(kErrNotAnArray);
      variable.name += std::to_string(*variable.elementIndex);
      variable.elementIndex = variable.secondIndex = kNoElement;
    } else {
      if (character != kNoElement) {
        const TypedValue element =
            GetArrayElement(array, *variable.elementIndex, variable.secondIndex);
        const std::optional<TypedValue> changed = WithCharacter(element, *character, value);
        if (!changed) return RaiseEvalError(kErrNotAText);
        SetArrayElement(array, *changed, *variable.elementIndex, variable.secondIndex);
      } else {
        SetArrayElement(array, value, *variable.elementIndex, variable.secondIndex);
      }
      // The array was changed in a local value, so it has to be stored back to take effect; after
      // an error it is not.
      if (!Failed()) StoreByScope(variable.name, variable.scope, std::move(array));
      return;
    }
  }
  VariableEntry* entry = FindVariableEntry(variable.name, variable.scope);
  if (character != kNoElement) {
    if (!entry) return RaiseEvalError(kErrNotAText);
    const std::optional<TypedValue> changed = WithCharacter(entry->value, *character, value);
    if (!changed) return RaiseEvalError(kErrNotAText);
    StoreVariableValue(*entry, *changed);
    return;
  }
  // A variable that does not exist yet, or is still undefined, takes the value together with its
  // kind, so this test has to come before the check for a declared one.
  if (!entry || entry->value.IsUndefined()) {
    StoreByScope(variable.name, variable.scope, value);
    return;
  }
  // Assigning a number to a whole array selects its current element and leaves the elements alone.
  // Values of other kinds do not move the selection.
  if (ValueArray* array = entry->value.AsArray()) {
    if (value.Is(ValueKind::kReal)) {
      array->current = static_cast<int16_t>(RealToLong(value.AsReal()));
    } else if (value.Is(ValueKind::kLongint)) {
      array->current = static_cast<int16_t>(value.AsLong());
    } else if (value.Is(ValueKind::kInt64)) {
      array->current = static_cast<int16_t>(value.AsInt64());
    }
    // The array was altered in place and not through StoreVariableValue, so the change is marked
    // here.
    entry->changeMask = kAllChangeBits;
    return;
  }
  if ((entry->flags & kVariableDeclared) != 0) {
    // The conversion works on a copy, so a refused value leaves the declared variable as it was.
    // An undeclared one, below, simply takes the new kind.
    TypedValue converted = entry->value;
    if (AssignKeepingKind(value, converted)) StoreVariableValue(*entry, std::move(converted));
    return;
  }
  StoreVariableValue(*entry, value);
}

}  // namespace zq
