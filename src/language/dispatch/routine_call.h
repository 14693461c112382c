#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/text/date_record.h"
#include "language/format/routine_numbers.h"
#include "language/interpreter.h"
#include "language/values/references.h"
#include "language/values/typed_value.h"
#include "platform/system/calendar.h"
#include "platform/text/pstring.h"

// How a built-in routine is called. The evaluator collects the arguments of a call, and
// DispatchRoutine hands them to the routine's implementation in a RoutineCallFrame. A routine
// reads its arguments and writes its result only through the accessors below, and raises its
// errors with RaiseLanguageError; it never looks into the argument forms itself.
//
// The implementations live above the language (routines/), since they reach every subsystem.
// They fill the routine table at start-up (InstallRoutine), so that the language stays below the
// forms and the form runtime that run its methods. A number that nobody installed does nothing.

namespace zq {

struct RoutineCallFrame;
struct FieldArray;
struct RecordBuffer;

// The argument written as the operator '*'.
struct StarArgument {
  bool operator==(const StarArgument&) const = default;
};

// An operator written as an argument: a comparison or a connective for the query routines.
struct OperatorArgument {
  OperatorCode code = OperatorCode::kPlus;
  bool operator==(const OperatorArgument&) const = default;
};

// $n of the running method: slot n of the line context's parameters (slot 0 is the result). In a
// declaration -n stands for parameters n to the last.
struct ParameterReference {
  int16_t number = 0;
  bool operator==(const ParameterReference&) const = default;
};

// A piece of code handed over unevaluated (the query, sort and subrecord routines): the line,
// the offset of the argument's first token in it, and the context to run it in.
struct CodeArgument {
  const TokenizedCode* code = nullptr;
  size_t offset = 0;
  const LineContext* context = nullptr;
  bool operator==(const CodeArgument&) const = default;
};

// One argument as the evaluator made it: a value, or a reference to what the routine may read
// or write.
using RoutineArgument = std::variant<TypedValue, FieldReference, ParameterReference, VariableRef,
                                     StarArgument, CodeArgument, OperatorArgument>;

// The date and time accessors fill the layer's calendar record.
using CalendarRecord = DateTimeRecord;

using RoutineFunction = void (*)(RoutineCallFrame& frame);

// Built for one call on the dispatcher's stack.
struct RoutineCallFrame {
  uint16_t number = 0;           // always positive here
  uint16_t selector = 0;         // of an implementation that serves several numbers
  uint8_t callFlags = 0;         // the flag byte that the argument parser sets (routine 70)
  TypedValue* result = nullptr;  // never null during a call
  // The field of the last field argument that a handle accessor resolved.
  FieldArray* fieldArray = nullptr;
  RecordBuffer* recordBuffer = nullptr;
  int16_t fieldNumber = 0;
  LineContext* savedContext = nullptr;   // of the calling line
  std::span<RoutineArgument> arguments;  // argument i (from 1) is arguments[i - 1]

  int Count() const { return static_cast<int>(arguments.size()); }
  // Argument i, or null when the call has fewer. Only the accessors use it.
  RoutineArgument* Argument(int i) {
    return i >= 1 && i <= Count() ? &arguments[static_cast<size_t>(i - 1)] : nullptr;
  }
};

// The routine numbers: kFirstRoutine to kLastRoutine (routine_numbers.h), and 2049 to 2065 for the
// internal routines that the evaluator calls for operators and assignments.
inline constexpr int kFirstInternalRoutine = 2049;
inline constexpr int kLastInternalRoutine = 2065;
constexpr bool IsRoutineNumber(int number) {
  return (number >= kFirstRoutine && number <= kLastRoutine) ||
         (number >= kFirstInternalRoutine && number <= kLastInternalRoutine);
}

// Puts an implementation in the table, with the selector that it receives. A later call for the
// same number replaces the earlier; a number outside the tables is ignored.
void InstallRoutine(int number, RoutineFunction function, uint16_t selector = 0);
// Empties the table, for tests that install routines of their own.
void ClearRoutineTable();
// Whether the number runs something: an implementation installed for it, or one of the
// dispatcher's own.
bool IsRoutineInstalled(int number);

// The evaluator sets these immediately before each call.
inline int16_t gRoutineNumber = 0;
inline TypedValue* gRoutineResult = nullptr;
inline uint8_t gRoutineCallFlags = 0;
// While not 0, long runs of routine calls show no busy cursor.
inline uint16_t gBusyCursorOff = 0;

// Calls the routine gRoutineNumber with the arguments, its result going to *gRoutineResult. A
// count of -1 (std::nullopt) runs nothing. A negative number runs the routine of its absolute
// value and skips the time-slice check that follows every other call.
void DispatchRoutine(std::optional<std::span<RoutineArgument>> arguments);

// Shows the runtime error alert for the code at the current statement. It does not unwind: the
// routine goes on and returns normally, and the evaluator then stops the method.
void RaiseLanguageError(Error code, RoutineCallFrame& frame);

// Results.
void SetResultBoolean(RoutineCallFrame& frame, bool truth);
void SetResultLong(RoutineCallFrame& frame, int32_t number);  // a real unless the cell is longint
void SetResultReal(RoutineCallFrame& frame, double number);   // toward zero into a longint cell
void SetResultString(RoutineCallFrame& frame, std::string_view text);  // a string cell keeps it
void SetResultText(RoutineCallFrame& frame, std::string_view text);
// Any other value: a date, a time, a picture, an array.
void SetResultValue(RoutineCallFrame& frame, TypedValue value);

// Arguments, i from 1. An absent argument gives 0 or empty; a kind that the accessor does not
// convert gives 0 or empty too, never a reinterpreted payload.
Str255 GetArgString(RoutineCallFrame& frame, int i);
bool GetOptionalArgString(RoutineCallFrame& frame, int i, Str255& out);
std::string GetArgText(RoutineCallFrame& frame, int i);  // of a string or text argument
double GetArgReal(RoutineCallFrame& frame, int i);       // of a number or a time
int32_t GetArgLong(RoutineCallFrame& frame, int i);      // a real is made a whole number
bool GetOptionalArgLong(RoutineCallFrame& frame, int i, int32_t& out);
bool GetArgBoolean(RoutineCallFrame& frame, int i);  // a boolean, or a number that is not 0
bool GetOptionalArgBoolean(RoutineCallFrame& frame, int i, bool& out);
void GetArgDate(RoutineCallFrame& frame, int i, CalendarRecord& out);  // unchanged unless a date
bool GetOptionalArgDate(RoutineCallFrame& frame, int i, CalendarRecord& out);
void GetArgTime(RoutineCallFrame& frame, int i, CalendarRecord& out);  // unchanged unless a time
bool GetOptionalArgTime(RoutineCallFrame& frame, int i, CalendarRecord& out);
bool IsStarArgument(RoutineCallFrame& frame, int i);
// The value of any argument: a field's or variable's current value, a parameter's slot.
TypedValue GetArgValue(RoutineCallFrame& frame, int i);
// The reference of a field or variable argument, or null for another form.
const FieldReference* GetArgField(RoutineCallFrame& frame, int i);
const VariableRef* GetArgVariable(RoutineCallFrame& frame, int i);
const CodeArgument* GetArgCode(RoutineCallFrame& frame, int i);
// The parameter slots that argument i names, for the declarations, which retype them in place: $n
// gives slot n, and a negative number (written ${n}) every slot from n to the last. Empty for
// another form of argument, or for slots that the calling method does not have.
std::span<TypedValue> GetArgParameterSlots(RoutineCallFrame& frame, int i);
bool IsParameterArgument(RoutineCallFrame& frame, int i);
// An operator written as the argument ('>' or '<' as a direction), or null for another form.
const OperatorArgument* GetArgOperator(RoutineCallFrame& frame, int i);

// Pictures (kind kPicture) and BLOBs (kind kBlob) held by a field, parameter or variable
// argument; the value that held it is read into slot. Nothing for a declared BLOB that has been
// given no bytes yet.
std::optional<Bytes> GetHandleArgument(RoutineCallFrame& frame, int i, ValueKind kind,
                                       TypedValue& slot);
std::optional<Bytes> GetPictureArgument(RoutineCallFrame& frame, int i, TypedValue& slot);
std::optional<Bytes> GetBlobArgument(RoutineCallFrame& frame, int i, TypedValue& slot);
// Gives new bytes to the argument (error 64 for a field or declared variable of another kind).
void AssignHandleArgument(RoutineCallFrame& frame, int i, Bytes bytes, ValueKind kind);
void AssignPictureArgument(RoutineCallFrame& frame, int i, Bytes bytes);
void AssignBlobArgument(RoutineCallFrame& frame, int i, Bytes bytes);
// Stores back what GetHandleArgument gave, once changed.
void ReplaceHandleArgument(RoutineCallFrame& frame, int i, Bytes bytes, ValueKind kind,
                           TypedValue& slot);
void ReplaceBlobArgument(RoutineCallFrame& frame, int i, Bytes bytes, TypedValue& slot);

// Assignment to the caller's variable. An argument that is not a variable raises error 30 and
// stores nothing.
const VariableRef* BindVariableArgument(RoutineCallFrame& frame, int i);
void AssignLongToArgument(RoutineCallFrame& frame, int i, int32_t number);
void AssignRealToArgument(RoutineCallFrame& frame, int i, double number);
void AssignBooleanToArgument(RoutineCallFrame& frame, int i, bool truth);
void AssignDateToArgument(RoutineCallFrame& frame, int i, const CalendarRecord& date);
void AssignTimeToArgument(RoutineCallFrame& frame, int i, const CalendarRecord& time);
// Any other value, a text or an array among them; a parameter reference takes it too.
void AssignValueToArgument(RoutineCallFrame& frame, int i, TypedValue value);
bool GetVariableArgLong(RoutineCallFrame& frame, int i, int32_t& out);

// The OK protocol: a routine that reports success clears OK on entry and sets it at the end.
void ClearOK();
void SetOK(bool success);  // and publishes it to the variable "OK"

}  // namespace zq
