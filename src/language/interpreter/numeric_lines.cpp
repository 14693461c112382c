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
    } else {
      offset_ = start;
    }
    plan.numeric = ReadGroup(/*inner=*/false).has_value();
    // The target is found after the operands, as the line reads it.
    if (plan.assigns) {
      plan.target = plan.variables.Add(first.text, ScopeOfToken(first.kind));
      plan.targetInterprocess = ScopeOfToken(first.kind) == VariableScope::kInterprocess;
    }
    plan.tokenBytes = line_.Code().tokens.size();
    // A line that is one group, as a condition in parentheses is, gives what the group gives:
    // its steps stand for the line's.
    while (plan.numeric && plan.groups[0].size() == 1) {
      const NumericStep only = plan.groups[0].front();
      if (only.source != Source::kGroup || only.negate) break;
      plan.groups[0] = plan.groups[only.index];
    }
    const auto isGroup = [](const NumericStep& step) { return step.source == Source::kGroup; };
    if (plan.numeric && plan.groups[0].size() <= plan.pair.size() &&
        std::ranges::none_of(plan.groups[0], isGroup)) {
      std::ranges::copy(plan.groups[0], plan.pair.begin());
      plan.pairCount = static_cast<uint8_t>(plan.groups[0].size());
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
          step.literal = step.negate ? -token.literal.AsReal() : token.literal.AsReal();
          step.negate = false;
          break;
        case kProcessVariable:
        case kLocalVariable:
        case kInterprocessVariable:
          step.source = Source::kVariable;
          step.index = plan_->variables.Add(token.text, ScopeOfToken(token.kind));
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

}  // namespace

Computed LinePlan::ComputeGroup(uint16_t group) const { return Compute(group); }

void LinePlan::TakeEntries() {
  for (size_t n = 0; n < pairCount; ++n) {
    if (pair[n].source == Source::kVariable) pairEntries_[n] = &variables.At(pair[n].index);
  }
  if (assigns) targetEntry_ = &variables.At(target);
  entriesTaken_ = variables.Finds();
}

Computed LinePlan::CombinePair(double left, double right, OperatorCode code) {
  const RealOutcome outcome = CombineReals(left, right, code);
  if (outcome.error != kNoErr) return {};
  if (outcome.isBoolean) return {.number = double(outcome.truth), .kind = Computed::Kind::kBoolean};
  return {.number = outcome.real, .kind = Computed::Kind::kReal};
}

// The store into a declared variable or a cell of the host, apart from the loop's way: as the
// general assignment stores a real into the target, which holds one.
void StoreRealAsDeclared(VariableEntry& entry, double real, bool interprocess) {
  const ScopedValue marking(gMarkChanges, gMarkChanges && interprocess);
  if ((entry.flags & kVariableDeclared) == 0) return StoreRealInPlace(entry, real);
  const TypedValue value = TypedValue::Real(real);
  TypedValue converted = entry.value;
  if (AssignKeepingKind(value, converted)) StoreVariableValue(entry, std::move(converted));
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

bool LineVariables::FindAll(const ProcessVariables& variables) {
  // In the order in which the line reads them, so that the process notes the same last lookup.
  ++finds_;
  whole_ = true;
  holdsHostCell_ = false;
  for (size_t index = 0; index < names_.size(); ++index) {
    entries_[index] = FindVariableEntry(names_[index].name, names_[index].scope);
    whole_ &= entries_[index] != nullptr;
    holdsHostCell_ |= entries_[index] && IsHostCell(*entries_[index]);
  }
  for (size_t n = 0; n < seenCount_; ++n) {
    Seen& seen = seen_[n];
    seen.table = TableIn(variables, seen.scope);
    seen.stamp = seen.table ? seen.table->Stamp() : 0;
  }
  return whole_;
}

LinePlan& PlanOf(const DecodedLine& line) {
  if (!line.plan) line.plan = std::make_shared<LinePlan>(PlanReader(line).Read());
  return *line.plan;
}

NumericOutcome RunNumericLine(const DecodedLine& line, LineMode mode, LineContext& context) {
  if (gTraceHook || gCompiledMode) return {};
  LinePlan& plan = PlanOf(line);
  if (!plan.numeric || plan.assigns != (mode == LineMode::kStatement)) return {};
  return plan.Run(CurrentVariables(), context);
}

}  // namespace zq
