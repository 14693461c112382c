#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "language/interpreter.h"
#include "language/tokens/tokenized_code.h"
#include "language/values/host.h"
#include "language/values/variables.h"

// Lines that only combine reals, held in variables and literals, and perhaps assign the result
// to a variable, run without the general evaluator: each variable token is bound to its entry
// once, and the numbers are carried as doubles. Whether a line has that shape is worked out on
// its first run and kept with its decoded tokens. A run in which a value is not a real goes the
// general way, which then gives the same result or error: nothing is changed before the line is
// known to qualify.

namespace zq {

// A variable's entry, found once and kept for as long as the table it was found in stays the
// same (VariableTable::Stamp).
class BoundVariable {
 public:
  BoundVariable() = default;
  BoundVariable(std::string_view name, VariableScope scope) : name_(name), scope_(scope) {}

  // Null when the variable does not exist.
  VariableEntry* Entry() { return Entry(TableOf(scope_)); }
  // The same, given the table in which the scope's variables are looked up now. The entry kept
  // is checked here, where each pass of a loop can take it without a call.
  VariableEntry* Entry(const VariableTable* table) {
    if (entry_ && table == table_ && table->Stamp() == stamp_ && !gCompiledMode) [[likely]] {
      return entry_;
    }
    return FindAgain(table);
  }
  VariableScope Scope() const { return scope_; }

  // The tables of the three scopes, found once for a line, in the order of VariableScope.
  struct Tables {
    std::array<const VariableTable*, 3> of;
    const VariableTable* Of(VariableScope scope) const { return of[static_cast<size_t>(scope)]; }
  };
  static Tables TablesOf(const ProcessVariables& variables);

 private:
  VariableEntry* FindAgain(const VariableTable* table);

  Str31 name_;
  VariableScope scope_ = VariableScope::kProcess;
  const VariableTable* table_ = nullptr;
  uint64_t stamp_ = 0;
  VariableEntry* entry_ = nullptr;
};

// One operand of an expression, with the operator that joins it to what came before.
struct NumericStep {
  enum class Source : uint8_t { kLiteral, kVariable, kGroup };
  OperatorCode code = OperatorCode::kTimes;
  bool negate = false;
  Source source = Source::kLiteral;
  uint16_t index = 0;  // of the variable, or of the group in parentheses
  double literal = 0;
};

struct LinePlan {
  bool numeric = false;  // whether the line has the shape at all
  bool assigns = false;
  BoundVariable target;
  std::vector<BoundVariable> variables;
  std::vector<std::vector<NumericStep>> groups;  // the first is the whole expression
};

// What a line run here gave. Small enough to come back in registers.
struct NumericOutcome {
  enum class Kind : uint8_t { kNotRun, kStatement, kReal, kBoolean };
  double number = 0;  // a boolean's is 0 or 1
  Kind kind = Kind::kNotRun;

  bool Ran() const { return kind != Kind::kNotRun; }
  // As ExecuteLine gives it.
  TypedValue Value() const {
    if (kind == Kind::kReal) return TypedValue::Real(number);
    return kind == Kind::kBoolean ? TypedValue::Boolean(number != 0) : TypedValue();
  }
};

// kNotRun when the line must run the general way; nothing has happened then.
NumericOutcome RunNumericLine(const DecodedLine& line, LineMode mode, LineContext& context);

}  // namespace zq
