// Lines of reals. The plan is a list of groups, each a list of steps, as the evaluator would read
// the tokens: strictly from left to right, a group for each pair of parentheses. Only what the
// general evaluator does the same way for every real qualifies; the rest is left to it.

#include "language/interpreter/numeric_lines.h"

#include <optional>

#include "language/interpreter/evaluator.h"
#include "language/values/host.h"
#include "platform/system/scoped.h"

namespace zq {
namespace {

using enum TokenKind;
using Source = NumericStep::Source;

bool IsKeywordToken(TokenKind kind) {
  return (kind >= kWhile && kind <= kEndCase) || (kind >= kFor && kind <= kUntil);
}

// The operators whose rule for two reals is CombineReals.
bool IsRealOperator(OperatorCode code) {
  switch (code) {
    case OperatorCode::kPlus:
    case OperatorCode::kMinus:
    case OperatorCode::kDivide:
    case OperatorCode::kTimes:
    case OperatorCode::kLess:
    case OperatorCode::kGreater:
    case OperatorCode::kEqual:
    case OperatorCode::kNotEqual:
    case OperatorCode::kPower:
    case OperatorCode::kLessOrEqual:
    case OperatorCode::kGreaterOrEqual:
    case OperatorCode::kLongDivide:
    case OperatorCode::kModulo: return true;
    default: return false;
  }
}

// Reads a line's tokens into a plan; each step fails on a shape that it does not take.
class PlanReader {
 public:
  explicit PlanReader(const DecodedLine& line) : line_(line) {}

  LinePlan Read() {
    LinePlan plan;
    plan_ = &plan;
    const size_t start = offset_;
    const Token& first = Next();
    if (IsVariableToken(first.kind) && Next().kind == kAssignment) {
      plan.assigns = true;
      plan.target = BoundVariable(first.text, ScopeOfToken(first.kind));
    } else {
      offset_ = start;
    }
    plan.numeric = ReadGroup(/*inner=*/false).has_value();
    // A line that is one group, as a condition in parentheses is, gives what the group gives:
    // its steps stand for the line's.
    while (plan.numeric && plan.groups[0].size() == 1) {
      const NumericStep only = plan.groups[0].front();
      if (only.source != Source::kGroup || only.negate) break;
      plan.groups[0] = plan.groups[only.index];
    }
    return plan;
  }

 private:
  const Token& Next() {
    const Token* token = &line_.Read(offset_);
    while (IsKeywordToken(token->kind)) token = &line_.Read(offset_);
    return *token;
  }

  // The group's index; the outermost one ends the line, an inner one a closing parenthesis.
  std::optional<uint16_t> ReadGroup(bool inner) {
    constexpr size_t kMostGroups = 64;
    if (plan_->groups.size() >= kMostGroups) return std::nullopt;
    const auto index = static_cast<uint16_t>(plan_->groups.size());
    plan_->groups.emplace_back();
    NumericStep step;
    bool expectOperand = true;
    for (;;) {
      const Token& token = Next();
      if (!expectOperand) {
        if (token.kind == (inner ? kCloseParenthesis : kEndOfLine)) return index;
        const auto code = static_cast<OperatorCode>(token.number);
        if (token.kind != kOperator || !IsRealOperator(code)) return std::nullopt;
        step = {.code = code};
        expectOperand = true;
        continue;
      }
      switch (token.kind) {
        case kOperator:
          if (static_cast<OperatorCode>(token.number) != OperatorCode::kMinus) return std::nullopt;
          step.negate = !step.negate;
          continue;
        case kLiteral:
          if (!token.literal.Is(ValueKind::kReal)) return std::nullopt;
          step.source = Source::kLiteral;
          step.literal = token.literal.AsReal();
          break;
        case kProcessVariable:
        case kLocalVariable:
        case kInterprocessVariable:
          step.source = Source::kVariable;
          step.index = static_cast<uint16_t>(plan_->variables.size());
          plan_->variables.emplace_back(token.text, ScopeOfToken(token.kind));
          break;
        case kOpenParenthesis: {
          const std::optional<uint16_t> group = ReadGroup(/*inner=*/true);
          if (!group) return std::nullopt;
          step.source = Source::kGroup;
          step.index = *group;
          break;
        }
        default: return std::nullopt;
      }
      // The first operand meets the undefined start through "*", which gives the operand.
      if (plan_->groups[index].empty() && step.code != OperatorCode::kTimes) return std::nullopt;
      plan_->groups[index].push_back(step);
      expectOperand = false;
    }
  }

  const DecodedLine& line_;
  LinePlan* plan_ = nullptr;
  size_t offset_ = 0;
};

// What an expression has given so far: nothing yet, a real, or the boolean of a comparison (as 0
// or 1). Kept as two scalars rather than a struct, which the compiler would move through memory.
enum class Running : uint8_t { kNothing, kReal, kBoolean };

// False when a value is not a real, or an operator fails: the general way says why. The running
// value stays in locals until the end, where the compiler can keep it in registers.
bool Compute(LinePlan& plan, const BoundVariable::Tables& tables, uint16_t group, Running& kind,
             double& number) {
  Running running = Running::kNothing;
  double result = 0;
  for (const NumericStep& step : plan.groups[group]) {
    Running operandKind = Running::kReal;
    double operand = 0;
    if (step.source == Source::kVariable) {
      BoundVariable& variable = plan.variables[step.index];
      const VariableEntry* entry = variable.Entry(tables.Of(variable.Scope()));
      const double* real = entry ? entry->value.RealNumber() : nullptr;
      if (!real) return false;
      operand = *real;
    } else if (step.source == Source::kLiteral) {
      operand = step.literal;
    } else if (!Compute(plan, tables, step.index, operandKind, operand)) {
      return false;
    }
    if (operandKind == Running::kReal && step.negate) operand = -operand;
    if (running == Running::kNothing) {
      running = operandKind;
      result = operand;
      continue;
    }
    if (running != Running::kReal || operandKind != Running::kReal) return false;
    const RealOutcome outcome = CombineReals(result, operand, step.code);
    if (outcome.error != kNoErr) return false;
    running = outcome.isBoolean ? Running::kBoolean : Running::kReal;
    result = outcome.isBoolean ? double(outcome.truth) : outcome.real;
  }
  kind = running;
  number = result;
  return running != Running::kNothing;
}

// As the general assignment stores a real into a variable that holds one.
bool StoreReal(BoundVariable& target, const BoundVariable::Tables& tables, double real) {
  VariableEntry* entry = target.Entry(tables.Of(target.Scope()));
  if (!entry || !entry->value.Is(ValueKind::kReal)) return false;
  const ScopedValue marking(gMarkChanges,
                            gMarkChanges && target.Scope() == VariableScope::kInterprocess);
  if ((entry->flags & kVariableDeclared) == 0) {
    StoreRealInPlace(*entry, real);
    return true;
  }
  const TypedValue value = TypedValue::Real(real);
  TypedValue converted = entry->value;
  if (AssignKeepingKind(value, converted)) StoreVariableValue(*entry, std::move(converted));
  return true;
}

}  // namespace

BoundVariable::Tables BoundVariable::TablesOf(const ProcessVariables& variables) {
  static_assert(static_cast<size_t>(VariableScope::kLocal) == 0 &&
                static_cast<size_t>(VariableScope::kProcess) == 1 &&
                static_cast<size_t>(VariableScope::kInterprocess) == 2);
  return {{variables.localTable.get(), variables.processTable.get(), &gVariableTable}};
}

VariableEntry* BoundVariable::FindAgain(const VariableTable* table) {
  // A compiled process's variables may be cells of its host, which are looked up each time.
  if (gCompiledMode) return FindVariableEntry(name_, scope_);
  if (!table) return nullptr;
  entry_ = FindVariableEntry(name_, scope_);
  table_ = table;
  stamp_ = table->Stamp();
  return entry_;
}

NumericOutcome RunNumericLine(const DecodedLine& line, LineMode mode, LineContext& context) {
  using enum NumericOutcome::Kind;
  if (gTraceHook || gCompiledMode) return {};
  if (!line.plan) line.plan = std::make_shared<LinePlan>(PlanReader(line).Read());
  LinePlan& plan = *line.plan;
  if (!plan.numeric || plan.assigns != (mode == LineMode::kStatement)) return {};
  ProcessVariables& variables = CurrentVariables();
  const BoundVariable::Tables tables = BoundVariable::TablesOf(variables);
  Running kind = Running::kNothing;
  double number = 0;
  if (!Compute(plan, tables, 0, kind, number)) return {};
  NumericOutcome outcome{.number = number, .kind = kind == Running::kReal ? kReal : kBoolean};
  if (plan.assigns) {
    if (kind != Running::kReal || !StoreReal(plan.target, tables, number)) return {};
    outcome = {.kind = kStatement};
  }
  variables.elementIndex = kNoElement;  // as every evaluation leaves it
  context.position = line.Code().tokens.size();
  return outcome;
}

}  // namespace zq
