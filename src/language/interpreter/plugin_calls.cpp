// Calls of plug-in routines: each argument becomes a buffer of the parameter's declared type, the
// routine runs, and what it left in the buffers of variables goes back into them.

#include <limits>

#include "foundation/numbers/real_math.h"
#include "language/interpreter/evaluator.h"
#include "language/interpreter/plugin_routines.h"
#include "language/tokens/method_table.h"
#include "language/values/variables.h"
#include "platform/system/scoped.h"

namespace zq {
namespace {

using enum TokenKind;
using Type = PluginType;

struct PluginTable {
  // By external routine index; empty where a routine has no implementation.
  std::vector<std::optional<PluginRoutine>> routines;
};
// The table is built at the first call, so it exists whenever a routine is registered.
PluginTable& Plugins() {
  static PluginTable table;
  return table;
}

// Parameters of these types take a reference to a variable instead of the value of an expression,
// so FillBuffer does not fill them.
bool IsVariableType(Type type) { return type == Type::kVariable || type == Type::kRawVariable; }

// Kinds that are neither numbers nor times give 0.
double NumberOf(const TypedValue& value) {
  if (value.Is(ValueKind::kInt64)) return double(value.AsInt64());
  if (value.IsNumber() || value.Is(ValueKind::kTime)) return value.AsReal();
  return 0;
}

// A value into the buffer of a value parameter.
void FillBuffer(const TypedValue& value, PluginBuffer& buffer) {
  const bool numeric = value.IsNumber() || value.Is(ValueKind::kTime);
  switch (buffer.type) {
    case Type::kShort:
      // Only this type takes a boolean, as 1 or 0. Wider numbers keep their low 16 bits: a longint
      // of 70000 arrives as 4464. A kind without a branch leaves the field as it was.
      if (value.Is(ValueKind::kBoolean)) buffer.whole = value.AsBoolean() ? 1 : 0;
      else if (value.Is(ValueKind::kReal)) buffer.whole = int16_t(RealToLong(value.AsReal()));
      else if (value.Is(ValueKind::kInt64)) buffer.whole = int16_t(value.AsInt64());
      else if (value.Is(ValueKind::kLongint)) buffer.whole = int16_t(value.AsLong());
      break;
    case Type::kLong:
      if (value.Is(ValueKind::kReal)) buffer.whole = RealToLong(value.AsReal());
      else if (value.Is(ValueKind::kInt64)) buffer.whole = SaturateToInt32(double(value.AsInt64()));
      else if (value.Is(ValueKind::kLongint) || value.Is(ValueKind::kTime)) buffer.whole = value.AsLong();
      break;
    case Type::kExtended:
    case Type::kExtendedAlso: buffer.extended = DoubleToExtended80(numeric ? NumberOf(value) : 0); break;
    case Type::kDouble: buffer.real = numeric ? NumberOf(value) : 0; break;
    case Type::kString: buffer.text = value.AsText().substr(0, 255); break;
    case Type::kText: buffer.text = value.AsText(); break;
    case Type::kDate: buffer.date = value.Is(ValueKind::kDate) ? value.AsDate() : DateRecord(); break;
    case Type::kPicture:
    case Type::kBlob: {
      // The kind must match the declared type exactly: a blob given to a picture parameter arrives
      // as no bytes, and so does a picture given to a blob parameter.
      const bool fits = value.Is(buffer.type == Type::kPicture ? ValueKind::kPicture : ValueKind::kBlob);
      const ByteSpan bytes = fits ? value.AsBytes() : ByteSpan();
      buffer.bytes.assign(bytes.begin(), bytes.end());
      break;
    }
    case Type::kPointer:
      // A value without a pointer still fills the field, with a pointer to a default variable
      // reference.
      buffer.pointer = value.AsPointer() ? *value.AsPointer() : ValuePointer(VariableRef());
      break;
    case Type::kInt64:
      if (value.Is(ValueKind::kInt64)) buffer.wide = value.AsInt64();
      else if (value.Is(ValueKind::kReal)) buffer.wide = SaturateToInt64(value.AsReal());
      else if (value.Is(ValueKind::kLongint)) buffer.wide = value.AsLong();
      break;
    default: break;
  }
}

// What a buffer gives back as a language value.
TypedValue ValueOfBuffer(const PluginBuffer& buffer) {
  switch (buffer.type) {
    // Only the low 16 bits count: 65537 in the field comes back as 1.
    case Type::kShort: return TypedValue::Longint(int16_t(buffer.whole));
    case Type::kLong: return TypedValue::Longint(buffer.whole);
    case Type::kExtended:
    case Type::kExtendedAlso: return TypedValue::Real(Extended80ToDouble(buffer.extended));
    case Type::kDouble: return TypedValue::Real(buffer.real);
    case Type::kString: return TypedValue::Text(std::string_view(buffer.text).substr(0, 255));
    case Type::kText: return TypedValue::Text(buffer.text);
    case Type::kDate: return TypedValue::Date(buffer.date);
    case Type::kPicture: return TypedValue::Picture(buffer.bytes);
    case Type::kBlob: return TypedValue::Blob(buffer.bytes);
    case Type::kPointer:
      return buffer.pointer ? TypedValue::Pointer(*buffer.pointer) : TypedValue();
    case Type::kInt64: return TypedValue::Int64(buffer.wide);
    case Type::kVariable:
      // A real in a kVariable parameter travels in the extended field, where CallExternalRoutine
      // put it, so a change made by the routine is read from there. Other kinds come back in the
      // value itself.
      if (buffer.value.Is(ValueKind::kReal)) {
        return TypedValue::Real(Extended80ToDouble(buffer.extended));
      }
      return buffer.value;
    case Type::kRawVariable: return buffer.value;
    default: return {};
  }
}

// The routine's result as the operand of the expression; whole numbers come back as reals.
TypedValue ResultOf(const PluginBuffer& result) {
  // Only the result is widened this way. Parameters written back go through ValueOfBuffer directly
  // and stay longints, and a kInt64 result stays a 64-bit whole.
  if (result.type == Type::kShort || result.type == Type::kLong) {
    return TypedValue::Real(ValueOfBuffer(result).AsLong());
  }
  return ValueOfBuffer(result);
}

// A variable that gets its buffer back after the call.
struct WriteBack {
  // The position in the call's buffers, which is also the position in the routine's parameter
  // list.
  size_t parameter;
  VariableRef variable;
};

// Chooses how a value goes back by what the variable is now: an array element, a variable with no
// value yet, a declared variable that keeps its kind, or one that simply takes the new value.
void StoreBack(const VariableRef& variable, TypedValue value, Type type) {
  VariableEntry* entry = FindVariableEntry(variable.name, variable.scope);
  if (variable.elementIndex != kNoElement) return SetVariableWithElement(variable, std::move(value));
  if (!entry || entry->value.IsUndefined()) {
    return StoreByScope(variable.name, variable.scope, std::move(value));
  }
  // Times and booleans went out as plain whole numbers, so the variable's present kind restores
  // them: 3600 becomes a time again, and any short but 0 becomes true.
  if (type == Type::kLong && entry->value.Is(ValueKind::kTime)) {
    value = TypedValue::Time(value.AsLong());
  } else if (type == Type::kShort && entry->value.Is(ValueKind::kBoolean)) {
    value = TypedValue::Boolean(value.AsLong() != 0);
  }
  if ((entry->flags & kVariableDeclared) != 0) {
    // The copy of the present value gives AssignKeepingKind the kind to keep. If the conversion
    // fails, nothing is stored and the variable keeps its old value.
    TypedValue converted = entry->value;
    if (AssignKeepingKind(value, converted)) StoreVariableValue(*entry, std::move(converted));
    return;
  }
  // For this store, marking stays on only if it was on already and the variable is interprocess.
  const ScopedValue marking(gMarkChanges,
                            gMarkChanges && variable.scope == VariableScope::kInterprocess);
  StoreVariableValue(*entry, std::move(value));
}

}  // namespace

int RegisterPluginRoutines(uint16_t packageId, uint16_t secondId,
                           std::vector<PluginRoutine> routines) {
  std::vector<Str31> names;
  for (const PluginRoutine& routine : routines) names.push_back(routine.name);
  // The base must be taken before the package is registered, because registration extends
  // gExternalRoutines. With 4 routines present and 3 new ones, the base is 4, the new ones fill
  // slots 4 to 6, and FindPluginRoutine knows them as 5 to 7.
  const size_t base = gExternalRoutines.size();
  const int package = RegisterPluginPackage(packageId, secondId, names);
  PluginTable& table = Plugins();
  // Sizing the table to the full list keeps both in step; routines registered elsewhere without an
  // implementation get empty slots.
  table.routines.resize(gExternalRoutines.size());
  for (size_t i = 0; i < routines.size(); ++i) table.routines[base + i] = std::move(routines[i]);
  return package;
}

// Both lists go together, since an index means the same routine in each.
void ClearPluginRoutines() {
  Plugins().routines.clear();
  ClearExternalRoutines();
}

// Indexes start at 1, so index 1 is slot 0, and 0 or less finds nothing. The pointer leads into
// the table and holds only until routines are next registered or cleared.
const PluginRoutine* FindPluginRoutine(int index) {
  const auto& routines = Plugins().routines;
  if (index < 1 || static_cast<size_t>(index) > routines.size()) return nullptr;
  const std::optional<PluginRoutine>& routine = routines[static_cast<size_t>(index - 1)];
  return routine && routine->function ? &*routine : nullptr;
}

// Parses the arguments, runs the routine and then stores the changed variables. When the routine
// is unknown or an argument fails, it returns early and leaves the result as the caller passed it.
void Evaluator::CallExternalRoutine(const Token& token, TypedValue& result) {
  const int index =
      token.encoded ? GetPluginCommandNumber(*token.encoded) : GetPluginCommandNumber(token.text);
  const PluginRoutine* routine = FindPluginRoutine(index);
  if (!routine) return;

  // There is one buffer for each declared parameter, however many arguments the call has. With
  // three parameters and one argument, the last two are filled from an undefined value.
  std::vector<PluginBuffer> buffers(routine->parameters.size());
  std::vector<WriteBack> writeBacks;
  bool open = PeekToken().kind == kOpenParenthesis;
  if (open) NextToken();
  for (size_t i = 0; i < buffers.size() && !Failed(); ++i) {
    PluginBuffer& buffer = buffers[i];
    buffer.type = routine->parameters[i];
    if (!open) {
      FillBuffer({}, buffer);
      continue;
    }
    if (IsVariableType(buffer.type)) {
      const AssignmentTarget target = EvaluateReference();
      // A reference that is not to a variable leaves the buffer's value at its default and is not
      // written back.
      if (target.kind == AssignmentTarget::Kind::kVariable) {
        buffer.value = GetVariableWithElement(target.variable);
        if (buffer.type == Type::kVariable && buffer.value.Is(ValueKind::kReal)) {
          buffer.extended = DoubleToExtended80(buffer.value.AsReal());
        }
        writeBacks.push_back({i, target.variable});
      }
      const TokenKind next = PeekToken().kind;
      if (next == kSeparator || next == kCloseParenthesis) NextToken();
      open = next != kCloseParenthesis;
      continue;
    }
    // A single variable as the argument gets the buffer back.
    const size_t start = SaveEvalPosition();
    // Two tokens are read ahead and the position is restored, so that Evaluate sees the whole
    // argument. A lone variable before a separator or parenthesis qualifies; in a sum such as x+1
    // the token after x is an operator, so x is left alone.
    const Token first = NextToken();
    const TokenKind after = PeekToken().kind;
    RestoreEvalPosition(start);
    if (IsVariableToken(first.kind) && (after == kSeparator || after == kCloseParenthesis)) {
      writeBacks.push_back({i, {.name = first.text, .scope = ScopeOfToken(first.kind)}});
    }
    TypedValue value;
    Evaluate(value);
    FillBuffer(value, buffer);
    open = endedBySeparator;
  }
  if (Failed()) return;
  // A routine without parameters never enters the loop, so its closing parenthesis is taken here.
  if (open && PeekToken().kind == kCloseParenthesis) NextToken();

  // The type is set before the call because a package routine's slots are converted by the type of
  // each buffer, the answer's included.
  PluginBuffer answer{.type = routine->result};
  const bool reached = routine->function(buffers, answer);
  // Set again after the call, so that it points to this evaluator's line whatever ran in between.
  gLineContext = &line_;

  // The buffers of a routine that was not reached hold what the variables gave, cut to the
  // parameters' types: they go back to no variable.
  if (!reached) writeBacks.clear();
  // Stores run in parameter order, so a variable passed twice ends with the value of the later
  // parameter.
  for (const WriteBack& back : writeBacks) {
    const PluginBuffer& buffer = buffers[back.parameter];
    StoreBack(back.variable, ValueOfBuffer(buffer), buffer.type);
  }
  result = routine->result == Type::kNone ? TypedValue() : ResultOf(answer);
}

// As a statement, the call drops its result, but variables passed as arguments are still written
// back.
void Evaluator::ExternalCallStatement(const Token& token) {
  TypedValue result;
  CallExternalRoutine(token, result);
}

}  // namespace zq
