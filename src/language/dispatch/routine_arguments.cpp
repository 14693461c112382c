// The accessors through which a routine reads its arguments and writes its result. Each converts
// only the kinds that it names; any other argument, and one past the count, reads as 0 or empty.

#include <cmath>

#include "foundation/numbers/real_math.h"
#include "language/dispatch/routine_call.h"
#include "language/values/arrays.h"
#include "language/values/field_values.h"
#include "language/values/variables.h"
#include "shell/process/process.h"
#include "storage/records/record_buffer.h"
#include "storage/records/record_helpers.h"
#include "storage/structure/field_array.h"

namespace zq {
namespace {

constexpr Error kErrNotAVariable{30};
constexpr Error kErrHandleKindMismatch{64};
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;

// The value of a value argument; null for any other form and past the count.
const TypedValue* ValueArgument(RoutineCallFrame& frame, int i) {
  RoutineArgument* argument = frame.Argument(i);
  return argument ? std::get_if<TypedValue>(argument) : nullptr;
}

// A time counts as a whole number, its seconds, so the numeric accessors take it as they take a
// longint.
bool IsWholeKind(const TypedValue& value) {
  return value.Is(ValueKind::kLongint) || value.Is(ValueKind::kTime) ||
         value.Is(ValueKind::kInteger);
}

// The parameter slot that a parameter reference names, if the calling method has it.
TypedValue* ParameterSlot(RoutineCallFrame& frame, int16_t number) {
  // The parameters belong to the calling method, whose line context the dispatcher put into the
  // frame. The result points into that vector and holds only until the vector is resized.
  std::vector<TypedValue>* parameters =
      frame.savedContext ? frame.savedContext->parameters : nullptr;
  if (!parameters || number < 0 || static_cast<size_t>(number) >= parameters->size()) {
    return nullptr;
  }
  return &(*parameters)[static_cast<size_t>(number)];
}

}  // namespace

// Gives direct access to the caller's parameters. A number of zero or more yields that one slot, a
// negative one the slot and all after it: with five slots, 2 yields slot 2 alone and -2 yields
// slots 2 to 4. An argument of another form, or a number past the end, yields an empty span.
std::span<TypedValue> GetArgParameterSlots(RoutineCallFrame& frame, int i) {
  const auto* parameter = std::get_if<ParameterReference>(frame.Argument(i));
  std::vector<TypedValue>* parameters =
      frame.savedContext ? frame.savedContext->parameters : nullptr;
  if (!parameter || !parameters) return {};
  const std::span<TypedValue> all(*parameters);
  const size_t first = static_cast<size_t>(std::abs(parameter->number));
  if (first >= all.size()) return {};
  return parameter->number >= 0 ? all.subspan(first, 1) : all.subspan(first);
}

bool IsParameterArgument(RoutineCallFrame& frame, int i) {
  const RoutineArgument* argument = frame.Argument(i);
  return argument && std::holds_alternative<ParameterReference>(*argument);
}

namespace {

// Looks the reference up against the field array and record of the calling method. Besides
// returning the field, it leaves the array, the record and the number in the frame, so they are
// still there for the routine once the accessor has returned.
ResolvedField ResolveField(RoutineCallFrame& frame, const FieldReference& reference) {
  const LineContext* context = frame.savedContext;
  ResolvedField field = ResolveFieldReference(reference, context ? context->fieldArray : nullptr,
                                              context ? context->record : nullptr);
  frame.fieldArray = field.fields;
  frame.recordBuffer = field.record;
  frame.fieldNumber = static_cast<int16_t>(field.field);
  return field;
}

// Knows two kinds only: whatever is not a BLOB is taken for a picture. The same holds for the two
// functions below, so callers pass one of these kinds.
FieldType FieldTypeFor(ValueKind kind) {
  return kind == ValueKind::kBlob ? FieldType::kBlob : FieldType::kPicture;
}
ValueKind ArrayKindFor(ValueKind kind) {
  return kind == ValueKind::kBlob ? ValueKind::kBlobArray : ValueKind::kPictureArray;
}
TypedValue HandleValue(Bytes bytes, ValueKind kind) {
  return kind == ValueKind::kBlob ? TypedValue::Blob(std::move(bytes))
                                  : TypedValue::Picture(std::move(bytes));
}
// Copies the bytes, so that the result outlives the value it was read from.
Bytes BytesOfValue(const TypedValue& value) {
  const ByteSpan bytes = value.AsBytes();
  return {bytes.begin(), bytes.end()};
}

// A variable without an entry counts as undeclared. StoreHandle lets an undeclared variable change
// its kind, while a declared one keeps it.
bool IsDeclared(const VariableRef& variable) {
  const VariableEntry* entry = FindVariableEntry(variable.name, variable.scope);
  return entry && (entry->flags & kVariableDeclared) != 0;
}

// Drops both element indexes, so that the name stands for the array itself. Elements of picture
// and BLOB arrays are read and written by way of the whole array.
VariableRef WholeVariable(const VariableRef& variable) {
  VariableRef whole = variable;
  whole.elementIndex = whole.secondIndex = kNoElement;
  return whole;
}

// Stores a picture or BLOB into a field; false when the field is of another type.
bool StoreInField(RoutineCallFrame& frame, const FieldReference& reference, Bytes bytes,
                  ValueKind kind) {
  const ResolvedField field = ResolveField(frame, reference);
  // With no field or record to write to, nothing is stored and the result is still true: false is
  // kept for a wrong type, which StoreHandle may turn into an error.
  if (!field.fields || field.field == 0 || !field.record) return true;
  if ((*field.fields)[field.field].type != FieldTypeFor(kind)) return false;
  SetFieldValue(field.fields, *field.record, field.field,
                FieldValue::Of(FieldTypeFor(kind), AsText(bytes)));
  return true;
}

// Both store alike and differ when the kinds do not match: kAssign raises an error where kReplace
// leaves the argument as it is and says nothing. An index out of range raises an error for both.
enum class HandleStore { kAssign, kReplace };

// The common path of AssignHandleArgument and ReplaceHandleArgument.
void StoreHandle(RoutineCallFrame& frame, int i, Bytes bytes, ValueKind kind, HandleStore how) {
  RoutineArgument* argument = frame.Argument(i);
  if (!argument) return;
  if (const auto* field = std::get_if<FieldReference>(argument)) {
    if (!StoreInField(frame, *field, std::move(bytes), kind) && how == HandleStore::kAssign) {
      RaiseLanguageError(kErrHandleKindMismatch, frame);
    }
    return;
  }
  if (const auto* parameter = std::get_if<ParameterReference>(argument)) {
    TypedValue* slot = ParameterSlot(frame, parameter->number);
    if (!slot) return;
    // An undefined slot takes either kind. A slot that holds another kind is written only while
    // its flag is zero; otherwise it keeps its value.
    const bool other = !slot->Is(kind) && !slot->IsUndefined();
    if (other && slot->flag != 0) {
      if (how == HandleStore::kAssign) RaiseLanguageError(kErrHandleKindMismatch, frame);
      return;
    }
    AssignValue(HandleValue(std::move(bytes), kind), *slot);
    return;
  }
  const auto* variable = std::get_if<VariableRef>(argument);
  if (!variable) return;
  if (variable->elementIndex != kNoElement) {
    TypedValue array = GetVariableWithElement(WholeVariable(*variable));
    if (!array.Is(ArrayKindFor(kind))) {
      // An array of another kind keeps its elements; a declared one says so, as a declared
      // variable of another kind does.
      if (how == HandleStore::kAssign && !array.IsUndefined() && IsDeclared(*variable)) {
        RaiseLanguageError(kErrHandleKindMismatch, frame);
      }
      return;
    }
    // Checked before the element is set, and only once the array is known to be of the right kind;
    // an undefined array has already been left alone above.
    if (!array.AsArray()->Contains(*variable->elementIndex)) {
      return RaiseLanguageError(kErrIndexOutOfRange, frame);
    }
    array.AsArray()->Set(*variable->elementIndex, HandleValue(std::move(bytes), kind));
    // The array was fetched by value, so after the change it goes back under the name of the whole
    // variable.
    SetVariableWithElement(WholeVariable(*variable), std::move(array));
    return;
  }
  const TypedValue current = GetVariableWithElement(*variable);
  // Only a declared variable refuses another kind. An undeclared one that holds, say, a longint is
  // overwritten and becomes a picture or BLOB.
  if (!current.Is(kind) && !current.IsUndefined() && IsDeclared(*variable)) {
    if (how == HandleStore::kAssign) RaiseLanguageError(kErrHandleKindMismatch, frame);
    return;
  }
  SetVariableWithElement(*variable, HandleValue(std::move(bytes), kind));
}

}  // namespace

// Results.

void SetResultBoolean(RoutineCallFrame& frame, bool truth) {
  AssignValue(TypedValue::Boolean(truth), *frame.result);
}

// The kind that the result cell already has decides the form of the number. A cell that is no
// longint is given a real, which represents every 32-bit whole number exactly.
void SetResultLong(RoutineCallFrame& frame, int32_t number) {
  const bool whole = frame.result->Is(ValueKind::kLongint);
  AssignValue(whole ? TypedValue::Longint(number) : TypedValue::Real(number), *frame.result);
}

// For a longint cell the number is first brought into the 32-bit range, so 3e9 cannot overflow;
// any other cell is given the real as it is.
void SetResultReal(RoutineCallFrame& frame, double number) {
  const bool whole = frame.result->Is(ValueKind::kLongint);
  AssignValue(whole ? TypedValue::Longint(SaturateToInt32(number)) : TypedValue::Real(number),
              *frame.result);
}

void SetResultString(RoutineCallFrame& frame, std::string_view text) {
  SetValueFromString(text, *frame.result);
}

void SetResultText(RoutineCallFrame& frame, std::string_view text) {
  constexpr size_t kStringCellShare = 80;
  // A string cell gets the first 80 characters, so a text of 100 loses its last 20; a cell of
  // another kind is given the whole text.
  const bool cell = frame.result->Is(ValueKind::kString);
  SetValueFromString(cell ? text.substr(0, kStringCellShare) : text, *frame.result);
}

void SetResultValue(RoutineCallFrame& frame, TypedValue value) {
  AssignValue(value, *frame.result);
}

// Value arguments.

Str255 GetArgString(RoutineCallFrame& frame, int i) {
  // Any kind of value is turned into text here, a number as well, whereas GetArgText takes only
  // what AsText gives. A Str255 is short, so long texts are read through GetArgText.
  const TypedValue* value = ValueArgument(frame, i);
  return value ? GetValueAsText(*value) : Str255();
}

bool GetOptionalArgString(RoutineCallFrame& frame, int i, Str255& out) {
  // Only an argument past the count is missing and leaves the caller's default in place. One that
  // is there but is no value, such as a variable reference, replaces the default by an empty
  // string.
  if (i > frame.Count()) return false;
  out = GetArgString(frame, i);
  return true;
}

std::string GetArgText(RoutineCallFrame& frame, int i) {
  const TypedValue* value = ValueArgument(frame, i);
  return value ? std::string(value->AsText()) : std::string();
}

double GetArgReal(RoutineCallFrame& frame, int i) {
  const TypedValue* value = ValueArgument(frame, i);
  // Texts are not parsed: the string "12" reads as 0, as does a boolean or a date.
  if (!value || !(value->Is(ValueKind::kReal) || IsWholeKind(*value))) return 0;
  return value->AsReal();
}

int32_t GetArgLong(RoutineCallFrame& frame, int i) {
  const TypedValue* value = ValueArgument(frame, i);
  if (!value) return 0;
  if (IsWholeKind(*value)) return value->AsLong();
  // A real needs converting, while the whole kinds above are read directly.
  return value->Is(ValueKind::kReal) ? RealToLong(value->AsReal()) : 0;
}

bool GetOptionalArgLong(RoutineCallFrame& frame, int i, int32_t& out) {
  // As with the optional strings, an argument that is present but not numeric sets `out` to 0; the
  // default survives only when the argument is left out.
  if (i > frame.Count()) return false;
  out = GetArgLong(frame, i);
  return true;
}

bool GetArgBoolean(RoutineCallFrame& frame, int i) {
  const TypedValue* value = ValueArgument(frame, i);
  if (!value) return false;
  if (value->Is(ValueKind::kBoolean)) return value->AsBoolean();
  // Compared as a real and not by way of GetArgLong, so that a fraction such as 0.5 is true.
  if (value->Is(ValueKind::kReal)) return value->AsReal() != 0;
  return IsWholeKind(*value) && value->AsLong() != 0;
}

bool GetOptionalArgBoolean(RoutineCallFrame& frame, int i, bool& out) {
  if (i > frame.Count()) return false;
  out = GetArgBoolean(frame, i);
  return true;
}

void GetArgDate(RoutineCallFrame& frame, int i, CalendarRecord& out) {
  const TypedValue* value = ValueArgument(frame, i);
  // Anything but a date leaves `out` untouched instead of setting it to zero, so the caller fills
  // the record beforehand. The time fields are not written, which lets one record be filled by
  // this and by GetArgTime.
  if (!value || !value->Is(ValueKind::kDate)) return;
  const DateRecord date = value->AsDate();
  out.day = date.day;
  out.month = date.month;
  out.year = date.year;
}

bool GetOptionalArgDate(RoutineCallFrame& frame, int i, CalendarRecord& out) {
  // True says that the argument is there, not that it was a date: for another kind the record
  // still holds what the caller put in. GetOptionalArgTime behaves the same way.
  if (i > frame.Count()) return false;
  GetArgDate(frame, i, out);
  return true;
}

void GetArgTime(RoutineCallFrame& frame, int i, CalendarRecord& out) {
  const TypedValue* value = ValueArgument(frame, i);
  if (!value || !value->Is(ValueKind::kTime)) return;
  const int32_t seconds = value->AsLong();
  // 3725 seconds give hour 1, minute 2 (125 / 60) and second 5. The hours are not reduced to a
  // day: 90000 seconds give hour 25.
  out.hour = static_cast<int16_t>(seconds / kSecondsPerHour);
  out.minute = static_cast<int16_t>(seconds % kSecondsPerHour / kSecondsPerMinute);
  out.second = static_cast<int16_t>(seconds % kSecondsPerMinute);
}

bool GetOptionalArgTime(RoutineCallFrame& frame, int i, CalendarRecord& out) {
  if (i > frame.Count()) return false;
  GetArgTime(frame, i, out);
  return true;
}

bool IsStarArgument(RoutineCallFrame& frame, int i) {
  const RoutineArgument* argument = frame.Argument(i);
  return argument && std::holds_alternative<StarArgument>(*argument);
}

// Reads whichever form the argument has: a value, a field, a parameter of the caller or a
// variable. The forms that carry no value, such as a star, give an undefined value, and so does a
// parameter that the caller does not have.
TypedValue GetArgValue(RoutineCallFrame& frame, int i) {
  RoutineArgument* argument = frame.Argument(i);
  if (!argument) return {};
  if (const auto* value = std::get_if<TypedValue>(argument)) return *value;
  if (const auto* field = std::get_if<FieldReference>(argument)) {
    // FieldToValue gets no context of its own, so the calling method's is put into gLineContext
    // for as long as the field is being read.
    const ScopedValue context(gLineContext, frame.savedContext);
    return FieldToValue(*field);
  }
  if (const auto* parameter = std::get_if<ParameterReference>(argument)) {
    const TypedValue* slot = ParameterSlot(frame, parameter->number);
    return slot ? *slot : TypedValue();
  }
  if (const auto* variable = std::get_if<VariableRef>(argument)) {
    return GetVariableWithElement(*variable);
  }
  return {};
}

// The pointer leads into the argument itself, so it must not be kept beyond the call. Null means
// another form or an argument past the count, and no error is raised; the three accessors below
// follow the same rule.
const FieldReference* GetArgField(RoutineCallFrame& frame, int i) {
  RoutineArgument* argument = frame.Argument(i);
  return argument ? std::get_if<FieldReference>(argument) : nullptr;
}

const VariableRef* GetArgVariable(RoutineCallFrame& frame, int i) {
  RoutineArgument* argument = frame.Argument(i);
  return argument ? std::get_if<VariableRef>(argument) : nullptr;
}

const CodeArgument* GetArgCode(RoutineCallFrame& frame, int i) {
  RoutineArgument* argument = frame.Argument(i);
  return argument ? std::get_if<CodeArgument>(argument) : nullptr;
}

const OperatorArgument* GetArgOperator(RoutineCallFrame& frame, int i) {
  RoutineArgument* argument = frame.Argument(i);
  return argument ? std::get_if<OperatorArgument>(argument) : nullptr;
}

// Pictures and BLOBs.

std::optional<Bytes> GetHandleArgument(RoutineCallFrame& frame, int i, ValueKind kind,
                                       TypedValue& slot) {
  // Returns a copy of the bytes, or nothing when the argument does not hold the kind asked for. A
  // parameter or variable is also put into `slot`; for an element that is the whole array. A field
  // leaves `slot` alone but sets the frame's field members through ResolveField.
  RoutineArgument* argument = frame.Argument(i);
  if (!argument) return std::nullopt;
  if (const auto* field = std::get_if<FieldReference>(argument)) {
    const ResolvedField resolved = ResolveField(frame, *field);
    if (!resolved.fields || resolved.field == 0 ||
        (*resolved.fields)[resolved.field].type != FieldTypeFor(kind)) {
      return std::nullopt;
    }
    const FieldValue value = GetFieldValue(resolved.fields, resolved.record, resolved.field);
    return Bytes(value.bytes.begin(), value.bytes.end());
  }
  if (const auto* parameter = std::get_if<ParameterReference>(argument)) {
    const TypedValue* value = ParameterSlot(frame, parameter->number);
    // A missing parameter is passed on as an undefined value, and the test of the kind at the end
    // then decides.
    AssignValue(value ? *value : TypedValue(), slot);
  } else if (const auto* variable = std::get_if<VariableRef>(argument)) {
    AssignValue(GetVariableWithElement(WholeVariable(*variable)), slot);
    if (variable->elementIndex != kNoElement) {
      // The kind is tested before the index, so a variable that is no array of this kind gives
      // nothing without an error, while a bad index into a proper array raises one.
      const ValueArray* array = slot.Is(ArrayKindFor(kind)) ? slot.AsArray() : nullptr;
      if (!array) return std::nullopt;
      if (!array->Contains(*variable->elementIndex)) {
        RaiseLanguageError(kErrIndexOutOfRange, frame);
        return std::nullopt;
      }
      const TypedValue element = array->Get(*variable->elementIndex);
      if (!element.HoldsBytes()) return std::nullopt;
      return BytesOfValue(element);
    }
  } else {
    // A plain value argument ends here too: pictures and BLOBs are read only from fields,
    // parameters and variables.
    return std::nullopt;
  }
  if (!slot.Is(kind) || !slot.HoldsBytes()) return std::nullopt;
  return BytesOfValue(slot);
}

std::optional<Bytes> GetPictureArgument(RoutineCallFrame& frame, int i, TypedValue& slot) {
  return GetHandleArgument(frame, i, ValueKind::kPicture, slot);
}

std::optional<Bytes> GetBlobArgument(RoutineCallFrame& frame, int i, TypedValue& slot) {
  return GetHandleArgument(frame, i, ValueKind::kBlob, slot);
}

// Raises an error when the argument holds another kind that it may not give up;
// ReplaceHandleArgument passes over the same case in silence.
void AssignHandleArgument(RoutineCallFrame& frame, int i, Bytes bytes, ValueKind kind) {
  StoreHandle(frame, i, std::move(bytes), kind, HandleStore::kAssign);
}

void AssignPictureArgument(RoutineCallFrame& frame, int i, Bytes bytes) {
  AssignHandleArgument(frame, i, std::move(bytes), ValueKind::kPicture);
}

void AssignBlobArgument(RoutineCallFrame& frame, int i, Bytes bytes) {
  AssignHandleArgument(frame, i, std::move(bytes), ValueKind::kBlob);
}

void ReplaceHandleArgument(RoutineCallFrame& frame, int i, Bytes bytes, ValueKind kind,
                           TypedValue& slot) {
  // The copy for `slot` has to be made first, because the next call moves the bytes away. `slot`
  // is given the new value even when the argument then refuses it.
  AssignValue(HandleValue(Bytes(bytes), kind), slot);
  StoreHandle(frame, i, std::move(bytes), kind, HandleStore::kReplace);
}

void ReplaceBlobArgument(RoutineCallFrame& frame, int i, Bytes bytes, TypedValue& slot) {
  ReplaceHandleArgument(frame, i, std::move(bytes), ValueKind::kBlob, slot);
}

// Variable arguments.

const VariableRef* BindVariableArgument(RoutineCallFrame& frame, int i) {
  // An output argument may be left out: past the count the result is null without an error. One
  // that is present but is no variable raises the error. Either way callers must test for null
  // before they write.
  if (i > frame.Count()) return nullptr;
  const VariableRef* variable = GetArgVariable(frame, i);
  if (!variable) RaiseLanguageError(kErrNotAVariable, frame);
  return variable;
}

void AssignLongToArgument(RoutineCallFrame& frame, int i, int32_t number) {
  if (const VariableRef* variable = BindVariableArgument(frame, i)) {
    SetNumericVariable(*variable, number);
  }
}

void AssignRealToArgument(RoutineCallFrame& frame, int i, double number) {
  const VariableRef* variable = BindVariableArgument(frame, i);
  if (!variable) return;
  // A variable that holds a longint stays one and gets the number brought into the 32-bit range.
  // Every other variable, an undefined one included, becomes a real.
  const bool whole = GetVariableWithElement(*variable).Is(ValueKind::kLongint);
  SetVariableWithElement(
      *variable, whole ? TypedValue::Longint(SaturateToInt32(number)) : TypedValue::Real(number));
}

void AssignBooleanToArgument(RoutineCallFrame& frame, int i, bool truth) {
  if (const VariableRef* variable = BindVariableArgument(frame, i)) {
    SetBooleanVariable(*variable, truth);
  }
}

void AssignDateToArgument(RoutineCallFrame& frame, int i, const CalendarRecord& date) {
  if (const VariableRef* variable = BindVariableArgument(frame, i)) {
    SetDateVariable(*variable, {static_cast<int16_t>(date.day), static_cast<int16_t>(date.month),
                                static_cast<int16_t>(date.year)});
  }
}

void AssignTimeToArgument(RoutineCallFrame& frame, int i, const CalendarRecord& time) {
  if (const VariableRef* variable = BindVariableArgument(frame, i)) {
    // The reverse of GetArgTime: 1:02:05 gives (1 * 60 + 2) * 60 + 5 = 3725.
    const int32_t seconds =
        (time.hour * kSecondsPerMinute + time.minute) * kSecondsPerMinute + time.second;
    SetVariableWithElement(*variable, TypedValue::Time(seconds));
  }
}

void AssignValueToArgument(RoutineCallFrame& frame, int i, TypedValue value) {
  if (i > frame.Count()) return;
  // Parameters are dealt with before BindVariableArgument, which would raise an error for them. If
  // the caller has no such parameter, or the number is negative, the value is dropped.
  if (const auto* parameter = std::get_if<ParameterReference>(frame.Argument(i))) {
    if (TypedValue* slot = ParameterSlot(frame, parameter->number)) AssignValue(value, *slot);
    return;
  }
  if (const VariableRef* variable = BindVariableArgument(frame, i)) {
    SetVariableWithElement(*variable, std::move(value));
  }
}

// Reads the present value of a variable that the routine may also write. It takes reals, longints
// and times, fewer kinds than GetArgLong; for any other it returns false and leaves `out` as it
// was. Like the writers above, it raises an error if the argument is present but is no variable.
bool GetVariableArgLong(RoutineCallFrame& frame, int i, int32_t& out) {
  const VariableRef* variable = BindVariableArgument(frame, i);
  if (!variable) return false;
  const TypedValue value = GetVariableWithElement(*variable);
  if (value.Is(ValueKind::kReal)) {
    out = SaturateToInt32(value.AsReal());
    return true;
  }
  if (!value.Is(ValueKind::kLongint) && !value.Is(ValueKind::kTime)) return false;
  out = value.AsLong();
  return true;
}

// Changes the process's value alone. SetOK also publishes it to the variable that methods read.
void ClearOK() { gCurrentProcess->okValue = 0; }

void SetOK(bool success) {
  gCurrentProcess->okValue = success ? 1 : 0;
  PublishOKVariable();
}

}  // namespace zq
