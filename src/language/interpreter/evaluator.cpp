// The expression evaluator. Operands are combined with the running result strictly from left to
// right, each through the operator that came before it; there is no precedence. The evaluator
// reads tokens in place and gives up the processor nowhere: the dispatcher and the method loop
// do.

#include "language/interpreter/evaluator.h"

#include "language/constants.h"
#include "language/values/arrays.h"
#include "language/values/field_values.h"
#include "language/values/host.h"
#include "language/values/variables.h"
#include "platform/system/numerics.h"
#include "shell/process/scheduler.h"
#include "shell/reporting/alerts.h"

namespace zq {
namespace {

using enum TokenKind;

// Both tests are inclusive ranges over the declaration order of TokenKind, so adding or moving an
// enumerator between their ends changes which tokens NextToken skips.
bool IsKeywordToken(TokenKind kind) {
  return (kind >= kWhile && kind <= kEndCase) || (kind >= kFor && kind <= kUntil);
}

// Evaluate consumes the token that matches here. This is how a nested evaluation of a parenthesis,
// a braced index or a character index also eats its own closing token.
bool Stops(TokenKind kind) {
  switch (kind) {
    case kCloseParenthesis:
    case kSeparator:
    case kEndOfLine:
    case kCloseBrace:
    case kCloseCharacterBracket:
    case kComment: return true;
    default: return false;
  }
}

// The running result and what comes next to it.
struct Running {
  TypedValue result;
  // EvaluateOperator writes here while it still reads the result. The two are then swapped, so
  // input and output are separate values.
  TypedValue scratch;
  // An operand with no operator before it, such as the first one, is combined with the running
  // result through kTimes. Evaluate puts this value back after each operand.
  OperatorCode pending = OperatorCode::kTimes;
  bool negate = false;
  bool expectOperand = true;
};

}  // namespace

bool HasStackRoom(int64_t budget) {
  // While the reduction is 4000, the evaluator's budget of 8000 asks for 4000 times
  // kStackSizeFactor, so expressions can still run on what remains.
  if (CheckStackSpace() >= (budget - gStackReserveReduction) * kStackSizeFactor) return true;
  static_cast<void>(ShowWaitNote());  // it leaves the error in gLanguageError
  return false;
}

VariableScope ScopeOfToken(TokenKind kind) {
  if (kind == kLocalVariable) return VariableScope::kLocal;
  return kind == kInterprocessVariable ? VariableScope::kInterprocess : VariableScope::kProcess;
}

bool IsVariableToken(TokenKind kind) {
  return kind == kProcessVariable || kind == kLocalVariable || kind == kInterprocessVariable;
}

bool IsIndexable(const TypedValue& value) { return value.IsArray() || value.Is(ValueKind::kBlob); }

// A 64-bit index beyond the 32-bit range is held at the nearest limit instead of wrapping round to
// some other element. Nothing is returned for other kinds, and the error is left to the caller,
// which knows which one fits.
std::optional<int32_t> IndexValue(const TypedValue& value) {
  if (value.Is(ValueKind::kReal) || value.Is(ValueKind::kLongint)) return value.AsLong();
  if (value.Is(ValueKind::kInt64)) return SaturateToInt32(double(value.AsInt64()));
  return std::nullopt;
}

TypedValue FindByScope(std::string_view name, VariableScope scope) {
  switch (scope) {
    case VariableScope::kLocal: return FindLocalVariable(name);
    case VariableScope::kInterprocess: return FindVariable(name);
    default: return FindVariableInProcess(name);
  }
}

void StoreByScope(std::string_view name, VariableScope scope, TypedValue value) {
  switch (scope) {
    case VariableScope::kLocal: return SetLocalVariable(name, std::move(value));
    case VariableScope::kInterprocess: return SetVariable(name, std::move(value));
    default: return SetVariableInProcess(name, std::move(value));
  }
}

// Read moves offset_ past the token it returns. The reported position is set after the keywords
// are skipped, so an error points behind the token that the caller got.
const Token& Evaluator::NextToken() {
  const Token* token = &decoded_->Read(offset_);
  while (IsKeywordToken(token->kind)) token = &decoded_->Read(offset_);
  pastCurrent_ = line_.position = offset_;
  return *token;
}

// The cursor and both copies of the error position are put back, so looking ahead doesn't shift
// where a later error is shown. The returned reference stays usable because tokens are not moved.
const Token& Evaluator::PeekToken() {
  const size_t offset = offset_;
  const size_t position = pastCurrent_;
  const Token& token = NextToken();
  offset_ = offset;
  pastCurrent_ = line_.position = position;
  return token;
}

// This doesn't leave the calling method, and the user's choice in the alert may clear the error.
// Callers therefore return by themselves or go on with a usable value, and test Failed() where a
// kept error must stop them.
void Evaluator::RaiseEvalError(Error code) const {
  ShowRuntimeErrorAlert(code, &code_, static_cast<int32_t>(pastCurrent_));
}

void Evaluator::EvaluateExpression(TypedValue& result) {
  // The request holds for one evaluation: Evaluate takes it and resets it before it reads a token.
  targetRequest_ = true;
  Evaluate(result);
}

void Evaluator::Evaluate(TypedValue& result) {
  if (!HasStackRoom(kEvaluateStackBudget)) {
    // No token is read in this case. The flags claim a closing parenthesis, so a caller that looks
    // for a further separator finds none.
    endedBySeparator = false;
    endedByClose = true;
    result = {};
    return;
  }
  // Clearing the request here makes nested evaluations, such as a parenthesis or an index inside
  // the target, ordinary ones in which a pointer operator doesn't stop the reading.
  const bool target = std::exchange(targetRequest_, false);
  Running run;
  bool nothingRead = true;
  CurrentVariables().elementIndex = kNoElement;

  const Token* last = nullptr;
  size_t before = offset_;
  TypedValue operand;
  for (;;) {
    // Kept for each token, so that the operator which ends a target can be given back after the
    // loop.
    before = offset_;
    const Token& token = NextToken();
    last = &token;
    bool stop = Stops(token.kind);
    OperandTail tail = OperandTail::kNone;
    switch (token.kind) {
      case kAssignment:
        stop = true;
        // An assignment as the very first token ends the expression without an error; after
        // anything else it is one, unless a target is being read.
        if (!target && !nothingRead) RaiseEvalError(kErrAssignmentInExpression);
        break;
      case kPointerOperator:
        if (target) {
          stop = true;
        } else {
          // Here the operator is a prefix: it replaces the running result with a pointer to the
          // name that follows. A pointer operator after an operand that holds a pointer was
          // already taken by DereferencePointer.
          MakePointer(run.result);
          run.expectOperand = false;
          run.pending = OperatorCode::kTimes;
        }
        break;
      case kOperator: {
        const auto code = static_cast<OperatorCode>(token.number);
        // The same token is binary after an operand and a sign before one. In 3 - -2 the first
        // minus becomes the pending operator and the second flips negate; two signs in a row
        // cancel out.
        if (!run.expectOperand) {
          run.pending = code;
          run.expectOperand = true;
        } else if (code == OperatorCode::kMinus) {
          run.negate = !run.negate;
        } else {
          RaiseEvalError(kErrOperandExpected);
        }
        break;
      }
      case kUnresolvedName:
        RaiseEvalError(kErrUnresolvedName);
        stop = true;
        break;
      // A bracket directly after a text operand is consumed by ApplySubscript. One that gets here
      // applies to the whole running result, not to the last operand.
      case kOpenCharacterBracket: SelectCharacter(run.result); break;
      default:
        tail = ReadOperand(token, operand);
        // The tokens in Stops arrive here too, as does any other token that begins no operand.
        // Each ends the expression, and nothing is combined for it.
        if (tail == OperandTail::kNotAnOperand) {
          tail = OperandTail::kNone;
          stop = true;
        }
        break;
    }
    if (tail != OperandTail::kNone && !Failed()) {
      // When a target is read, a pointer operator that closes the reference must stay unread, or
      // the assignment would get the pointed-to value in place of the pointer.
      if (tail == OperandTail::kFull && !(target && PointerOperatorMakesTarget())) {
        DereferencePointer(operand);
      }
      // This comes after the dereference, so that a subscript behind a pointer operator picks from
      // the value pointed to.
      ApplySubscript(operand);
      // For 2+3*4 the running result is 5 when the 4 is read and 20 after it; grouping needs
      // parentheses, which ReadOperand evaluates as an expression of their own.
      if (const Error error =
              EvaluateOperator(run.result, operand, run.pending, run.scratch, run.negate)) {
        RaiseEvalError(error);
      }
      std::swap(run.result, run.scratch);
      run.negate = false;
      run.expectOperand = false;
      run.pending = OperatorCode::kTimes;
    }
    nothingRead = false;
    if (stop || Failed()) break;
  }
  // Only the reading offset goes back. The error position stays behind the operator until the next
  // token is read.
  if (target && (last->kind == kAssignment || last->kind == kPointerOperator)) offset_ = before;
  // Nested evaluations write these flags as well, so they are set last, and a caller has to read
  // them before it evaluates anything else.
  endedBySeparator = last->kind == kSeparator;
  endedByClose = last->kind == kCloseParenthesis;
  std::swap(result, run.result);
}

Evaluator::OperandTail Evaluator::ReadOperand(const Token& token, TypedValue& operand) {
  switch (token.kind) {
    case kCommand: CallCommandBySyntax(token.number, operand); return OperandTail::kFull;
    case kLiteral:
      operand = token.literal.IsText() ? TypedValue::Text(token.literal.AsText()) : token.literal;
      return OperandTail::kSubscript;
    case kField: operand = FieldToValue(token.field); return OperandTail::kSubscript;
    case kOpenParenthesis: Evaluate(operand); return OperandTail::kFull;
    case kProcessVariable:
    case kLocalVariable:
    case kInterprocessVariable: VariableOperand(token, operand); return OperandTail::kFull;
    case kProjectMethod: EvaluateMethodCall(token, operand); return OperandTail::kFull;
    case kVariableByName:
      // Without a parenthesis the token adds no operand, and the loop goes on with the token after
      // it.
      if (PeekToken().kind != kOpenParenthesis) return OperandTail::kNone;
      VariableByNameOperand(operand);
      return OperandTail::kFull;
    case kParameter: ParameterOperand(token, operand); return OperandTail::kFull;
    case kExternalRoutine: CallExternalRoutine(token, operand); return OperandTail::kSubscript;
    case kConstant: ConstantOperand(token, operand); return OperandTail::kSubscript;
    default: return OperandTail::kNotAnOperand;
  }
}

// When no brace follows, nothing is consumed. Otherwise the evaluation eats the closing brace too,
// and the caller must check the kind of the index, which may be empty after a failure.
std::optional<TypedValue> Evaluator::ReadBracedIndex() {
  if (PeekToken().kind != kOpenBrace) return std::nullopt;
  NextToken();
  TypedValue index;
  Evaluate(index);
  return index;
}

// The caller has already consumed the opening token. An empty answer means that the error has been
// raised here or during the evaluation, so callers just return.
std::optional<int32_t> Evaluator::ReadNumericIndex(Error wrongKind) {
  TypedValue index;
  Evaluate(index);
  if (Failed()) return std::nullopt;
  const std::optional<int32_t> number = IndexValue(index);
  if (!number) RaiseEvalError(wrongKind);
  return number;
}

void Evaluator::VariableOperand(const Token& token, TypedValue& operand) {
  VariableRef variable{.name = token.text, .scope = ScopeOfToken(token.kind)};
  if (gTraceHook && variable.scope == VariableScope::kLocal) {
    return RaiseEvalError(kErrLocalInCompiledMode);
  }
  if (const std::optional<TypedValue> index = ReadBracedIndex()) {
    // A text index extends the name: v with the index "abc" reads the variable vabc.
    if (index->IsText()) {
      variable.name += index->AsText();
    } else if (const std::optional<int32_t> number = IndexValue(*index)) {
      // The present value decides what a number means: an element of an array or BLOB, or else
      // part of the name, so that v with index 3 becomes v3.
      if (IsIndexable(FindByScope(variable.name, variable.scope))) {
        variable.elementIndex = *number;
      } else {
        // If the error is kept, LoadVariable returns without reading; if the alert cleared it, the
        // numbered variable is read after all.
        if (!gNumberedVariableMode) RaiseEvalError(kErrNotAnArray);
        variable.name += std::to_string(*number);
      }
    } else {
      return RaiseEvalError(kErrElementIndexKind);
    }
  }
  LoadVariable(variable, operand);
}

// An array read as a value gives the number of its selected element.
void Evaluator::LoadVariable(const VariableRef& variable, TypedValue& operand) {
  if (Failed()) return;
  TypedValue value = FindByScope(variable.name, variable.scope);
  if (variable.elementIndex == kNoElement) {
    if (const ValueArray* array = value.AsArray()) {
      operand = TypedValue::Real(array->current);
    } else if (value.Is(ValueKind::kRecord)) {
      operand = TypedValue::Picture({});
    } else {
      operand = std::move(value);
    }
    return;
  }
  TypedValue element = GetArrayElement(value, *variable.elementIndex);
  // The element is itself an array, so a second braced index may follow. Without one, the row
  // gives the number of its own selected element.
  if (const ValueArray* inner = element.AsArray()) {
    if (PeekToken().kind == kOpenBrace) {
      NextToken();
      const std::optional<int32_t> second = ReadNumericIndex(kErrCharacterIndex);
      if (!second) {
        operand = TypedValue::Real(0);
        return;
      }
      TypedValue innerElement = GetArrayElement(element, *second);
      const ValueArray* nested = innerElement.AsArray();
      operand = nested ? TypedValue::Real(nested->current) : std::move(innerElement);
      return;
    }
    operand = TypedValue::Real(inner->current);
    return;
  }
  operand = std::move(element);
}

void Evaluator::ParameterOperand(const Token& token, TypedValue& operand) {
  constexpr uint16_t kIndexedParameter = 65535;
  if (gTraceHook) return RaiseEvalError(kErrLocalInCompiledMode);
  int32_t number = token.number;
  // This number marks a parameter whose real number stands in braces and has to be evaluated
  // first.
  if (number == kIndexedParameter) {
    if (PeekToken().kind != kOpenBrace) return RaiseEvalError(kErrElementIndexKind);
    NextToken();
    const std::optional<int32_t> index = ReadNumericIndex(kErrElementIndexKind);
    if (!index) return;
    number = *index;
  }
  const std::vector<TypedValue>* parameters = line_.parameters;
  // A missing list or a number outside it gives an empty value, not an error. With three entries
  // the numbers 0 to 2 are found and 3 is empty.
  operand = parameters && number >= 0 && static_cast<size_t>(number) < parameters->size()
                ? (*parameters)[static_cast<size_t>(number)]
                : TypedValue();
  operand.flag = 0;
}

void Evaluator::VariableByNameOperand(TypedValue& operand) {
  // ReadOperand has only peeked at it, so it must be consumed here; otherwise Evaluate would take
  // it as the start of a nested expression and leave the outer one open.
  NextToken();  // the parenthesis
  TypedValue name;
  Evaluate(name);
  if (Failed()) return;
  if (!name.IsText()) return RaiseEvalError(kErrNotAText);
  operand = FindVariableInProcess(name.AsText());
}

void Evaluator::ConstantOperand(const Token& token, TypedValue& operand) {
  if (!token.encoded) {
    operand = FindConstant(token.text);
    return;
  }
  // The container fills the upper 16 bits and the item the lower 16: container 2 with item 5 gives
  // 131077. The constants are searched from 1 for this key, and an unmatched one yields an empty
  // value.
  const uint32_t key = uint32_t{token.encoded->container} << 16 | token.encoded->item;
  for (int i = 1; i <= gConstants.Count(); ++i) {
    if (gConstants.At(i).changeMask == key) {
      operand = gConstants.At(i).value;
      return;
    }
  }
  operand = {};
}

// A pointer made of the field or variable that follows the pointer operator.
void Evaluator::MakePointer(TypedValue& result) {
  const Token token = NextToken();
  if (token.kind == kField) {
    FieldReference field = token.field;
    // Table 0 stands for the line's own table, whose number may be negative, hence the absolute
    // value. If that is 0 too, the result is a pointer to a variable without a name.
    if (field.table == 0) field.table = static_cast<int16_t>(std::abs(line_.table));
    result = field.table != 0 ? TypedValue::Pointer(field)
                              : TypedValue::Pointer(VariableRef{.scope = VariableScope::kProcess});
    return;
  }
  if (!IsVariableToken(token.kind)) return RaiseEvalError(kErrPointerTarget);
  VariableRef variable{.name = token.text, .scope = ScopeOfToken(token.kind)};
  if (const std::optional<TypedValue> index = ReadBracedIndex()) {
    const std::optional<int32_t> number = IndexValue(*index);
    // A text index is an error here, unlike in VariableOperand, where it extends the name.
    if (!number) return RaiseEvalError(kErrElementIndexKind);
    if (IsIndexable(FindByScope(variable.name, variable.scope))) {
      variable.elementIndex = *number;
    } else {
      if (!gNumberedVariableMode) RaiseEvalError(kErrNotAnArray);
      variable.name += std::to_string(*number);
    }
  }
  result = TypedValue::Pointer(variable);
}

// Whether the pointer operator that follows ends the reference being read, as in "(p)->:=1" or
// a routine's argument "Pointer to a variable(name)->": the operand's pointer is then the target
// itself, and the operator is left to the caller.
bool Evaluator::PointerOperatorMakesTarget() {
  // Two tokens are examined, the operator and the one after it, and the cursor is then put back
  // whatever the answer is.
  const size_t start = SaveEvalPosition();
  const size_t position = pastCurrent_;
  bool ends = false;
  if (NextToken().kind == kPointerOperator) {
    const TokenKind after = PeekToken().kind;
    ends = after == kAssignment || after == kSeparator || after == kCloseParenthesis;
  }
  RestoreEvalPosition(start);
  // RestoreEvalPosition resets the offset alone, so the error position has to be restored
  // separately.
  pastCurrent_ = line_.position = position;
  return ends;
}

// A pointer followed by the pointer operator stands for what it points to.
void Evaluator::DereferencePointer(TypedValue& operand) {
  const ValuePointer* pointer = operand.AsPointer();
  if (!pointer || PeekToken().kind != kPointerOperator) return;
  NextToken();
  if (const auto* field = std::get_if<FieldReference>(pointer)) {
    if (field->field == 0) {
      operand = {};
      return;
    }
    // The pointer lies inside the operand that is about to be overwritten, so the reference is
    // copied out first.
    const FieldReference reference = *field;
    operand = FieldToValue(reference);
    return;
  }
  VariableRef variable = std::get<VariableRef>(*pointer);
  // A pointer that already names an element takes no index here; a brace after it is left for
  // ApplySubscript, which accepts it for a BLOB.
  if (variable.elementIndex == kNoElement) {
    if (const std::optional<TypedValue> index = ReadBracedIndex()) {
      const std::optional<int32_t> number = IndexValue(*index);
      if (!number) return RaiseEvalError(kErrElementIndexKind);
      variable.elementIndex = *number;
    }
  }
  LoadVariable(variable, operand);
}

// A character of a text or string, a byte of a BLOB.
void Evaluator::ApplySubscript(TypedValue& operand) {
  const TokenKind next = PeekToken().kind;
  if (next == kOpenCharacterBracket && operand.IsText()) {
    NextToken();
    SelectCharacter(operand);
    return;
  }
  if (next != kOpenBrace || !operand.Is(ValueKind::kBlob)) return;
  NextToken();
  const std::optional<int32_t> index = ReadNumericIndex(kErrCharacterIndex);
  if (!index) return;
  const ByteSpan bytes = operand.AsBytes();
  // Bytes count from 0, so a BLOB of four bytes accepts 0 to 3. The operand becomes 0 before the
  // error is raised, which leaves a number to go on with if the alert clears it.
  if (*index < 0 || static_cast<size_t>(*index) >= bytes.size()) {
    operand = TypedValue::Longint(0);
    return RaiseEvalError(kErrIndexOutOfRange);
  }
  operand = TypedValue::Longint(bytes[static_cast<size_t>(*index)]);
}

// After the opening character bracket. An index outside the text gives an empty one.
void Evaluator::SelectCharacter(TypedValue& value) {
  if (!value.IsText()) {
    TypedValue discarded;
    // The index is evaluated and dropped to bring the cursor past the closing bracket, so the rest
    // of the line can still be read if the error is cleared.
    Evaluate(discarded);
    return RaiseEvalError(kErrNotAText);
  }
  const std::optional<int32_t> index = ReadNumericIndex(kErrCharacterIndex);
  if (!index) return;
  const std::string_view text = value.AsText();
  // Characters count from 1, unlike the bytes of a BLOB: in "abc" index 2 gives "b", while 0 and 4
  // give an empty text.
  const std::string_view character = *index >= 1 && static_cast<size_t>(*index) <= text.size()
                                         ? text.substr(static_cast<size_t>(*index - 1), 1)
                                         : std::string_view();
  SetValueFromString(character, value);
}

}  // namespace zq
