#pragma once

#include "language/dispatch/routine_call.h"
#include "language/interpreter.h"
#include "language/interpreter/operators.h"

// One line's evaluation: the expression evaluator (evaluator.cpp), the statements
// (statements.cpp) and the calls of routines, methods and plug-ins (routine_calls.cpp,
// method_calls.cpp, plugin_calls.cpp) all work on the same cursor over the line's tokens.

namespace zq {

inline constexpr Error kErrCharacterIndex{7};
inline constexpr Error kErrNotAText{8};
inline constexpr Error kErrTypeMismatch{18};
inline constexpr Error kErrTargetWithoutAssignment{37};
inline constexpr Error kErrUnknownMethod{43};
inline constexpr Error kErrForWithoutVariable{45};
inline constexpr Error kErrElementIndexKind{46};
inline constexpr Error kErrUnresolvedName{48};
inline constexpr Error kErrAssignmentInExpression{49};
inline constexpr Error kErrOperandExpected{50};
inline constexpr Error kErrNonBooleanCondition{55};
inline constexpr Error kErrPointerTarget{56};
inline constexpr Error kErrLocalInCompiledMode{60};
inline constexpr Error kErrAbortRequested{4448};
inline constexpr Error kErrUserInterrupt{-6};

// Stack budgets, in nominal bytes; the real room is kStackSizeFactor times as much.
inline constexpr int64_t kEvaluateStackBudget = 8000;
inline constexpr int64_t kMethodStackBudget = 12000;
inline constexpr int64_t kErrorMethodReserve = 4000;
// 4000 while the error method runs for a stack-full error, so that it can still run.
inline int64_t gStackReserveReduction = 0;
// False, after the wait note, when less than the budget is left.
bool HasStackRoom(int64_t budget);

// Set by the error alert's edit button: the method stops after the line.
inline bool gEditRequested = false;

// What a statement assigns to.
struct AssignmentTarget {
  enum class Kind : uint8_t { kNone, kField, kVariable, kParameter };
  Kind kind = Kind::kNone;
  FieldReference field;
  VariableRef variable;
  int16_t parameter = 0;
  ElementIndex fieldElement = kNoElement;  // a byte of a BLOB field
};

class Evaluator {
 public:
  Evaluator(const TokenizedCode& code, LineContext& line)
      : Evaluator(code, line, DecodedLineOf(code)) {}
  Evaluator(const TokenizedCode& code, LineContext& line,
            std::shared_ptr<const DecodedLine> decoded)
      : code_(code), decoded_(std::move(decoded)), line_(line) {}

  // From the current token to the end of the (sub-)expression: a separator, a closing
  // parenthesis, brace or character bracket, or the end of the line.
  void Evaluate(TypedValue& result);
  // The same for a target or a reference: an assignment or pointer operator that stops it stays
  // the next token.
  void EvaluateExpression(TypedValue& result);
  // The statements of the line (statements.cpp).
  void ExecuteStatement();

  // Keyword tokens are skipped: the token after them is returned. It stays in place for as long
  // as the evaluator.
  const Token& NextToken();
  const Token& PeekToken();
  size_t SaveEvalPosition() const { return offset_; }
  void RestoreEvalPosition(size_t offset) { offset_ = offset; }
  // Where errors are reported: just past the current token.
  size_t ErrorPosition() const { return pastCurrent_; }

  void RaiseEvalError(Error code) const;
  bool Failed() const { return gLanguageError != kNoErr; }

  bool endedBySeparator = false;
  bool endedByClose = false;

  const TokenizedCode& Code() const { return code_; }
  LineContext& Line() { return line_; }

  // Operands that the call files supply.
  void CallCommandBySyntax(int number, TypedValue& result);          // routine_calls.cpp
  void EvaluateMethodCall(const Token& token, TypedValue& result);   // method_calls.cpp
  void CallExternalRoutine(const Token& token, TypedValue& result);  // plugin_calls.cpp
  // The same called as a statement: the result is dropped.
  void CommandStatement(int number);               // routine_calls.cpp
  void ExternalCallStatement(const Token& token);  // plugin_calls.cpp

  // Reads an assignment target without evaluating it (statements.cpp). Kind kNone when the
  // tokens name none.
  AssignmentTarget EvaluateReference();
  AssignmentTarget ParseVariableTarget(const Token& token);
  void Assign(const AssignmentTarget& target, const TypedValue& value, ElementIndex character);

  // A braced index after a name; nothing when no brace follows. Error 46 for another kind.
  std::optional<TypedValue> ReadBracedIndex();
  // A numeric index between the brackets or braces that follow.
  std::optional<int32_t> ReadNumericIndex(Error wrongKind);

 private:
  // What follows an operand: nothing, a pointer's target and a subscript, or a subscript alone.
  enum class OperandTail : uint8_t { kNone, kFull, kSubscript, kNotAnOperand };
  // Reads the operand that the token begins; kNotAnOperand for a token that begins none.
  OperandTail ReadOperand(const Token& token, TypedValue& operand);
  void AssignToField(const AssignmentTarget& target, const TypedValue& value,
                     ElementIndex character);
  void AssignToParameter(const AssignmentTarget& target, const TypedValue& value,
                         ElementIndex character);
  void AssignToVariable(const AssignmentTarget& target, const TypedValue& value,
                        ElementIndex character);
  void VariableOperand(const Token& token, TypedValue& operand);
  void LoadVariable(const VariableRef& variable, TypedValue& operand);
  void ParameterOperand(const Token& token, TypedValue& operand);
  void VariableByNameOperand(TypedValue& operand);
  void ConstantOperand(const Token& token, TypedValue& operand);
  void MakePointer(TypedValue& result);
  bool PointerOperatorMakesTarget();
  void DereferencePointer(TypedValue& operand);
  void ApplySubscript(TypedValue& operand);
  void SelectCharacter(TypedValue& value);

  const TokenizedCode& code_;
  std::shared_ptr<const DecodedLine> decoded_;
  LineContext& line_;
  size_t offset_ = 0;
  size_t pastCurrent_ = 0;
  bool targetRequest_ = false;
};

// The scope that a variable token names.
VariableScope ScopeOfToken(TokenKind kind);
bool IsVariableToken(TokenKind kind);
// Whether an element index may address the value: an array or a BLOB.
bool IsIndexable(const TypedValue& value);
// The whole-number value of an index: a real, longint or 64-bit number.
std::optional<int32_t> IndexValue(const TypedValue& value);

// Variables by scope, as the evaluator and the statements reach them.
TypedValue FindByScope(std::string_view name, VariableScope scope);
void StoreByScope(std::string_view name, VariableScope scope, TypedValue value);

// ExecuteLine for a line whose tokens the caller has decoded already.
TypedValue ExecuteDecodedLine(const TokenizedCode& code,
                              const std::shared_ptr<const DecodedLine>& decoded, LineMode mode,
                              LineContext& context);

// The position given to ShowRuntimeErrorAlert for an error of the line as a whole.
inline constexpr int32_t kNoTokenPosition = -1;

// The text of a runtime error at a position of the line, or without one (kNoTokenPosition). The
// text of an error of 0 or below names the table, where it has a place for a name.
void ShowRuntimeErrorAlert(Error error, const TokenizedCode* line, int32_t position,
                           std::span<const uint8_t> argumentKinds = {}, int table = 0);
// Assignment into the kind of a declared variable or parameter; error 54 and false when the value
// does not convert.
bool AssignKeepingKind(const TypedValue& value, TypedValue& target);

}  // namespace zq
