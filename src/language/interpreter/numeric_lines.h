#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "language/interpreter.h"
#include "language/interpreter/operators.h"
#include "language/tokens/tokenized_code.h"
#include "language/values/host.h"
#include "language/values/variables.h"

// Lines that only combine reals, held in variables and literals, and perhaps assign the result
// to a variable, run without the general evaluator: the line's variables are found once, and
// again only when a table that they were found in changes, and the numbers are carried as
// doubles. Whether a line has that shape is worked out on
// its first run and kept with its decoded tokens. A run in which a value is not a real goes the
// general way, which then gives the same result or error: nothing is changed before the line is
// known to qualify.

namespace zq {

// TableOf, for a process whose variables the caller holds.
inline const VariableTable* TableIn(const ProcessVariables& variables, VariableScope scope) {
  if (scope == VariableScope::kProcess) [[likely]]
    return variables.processTable.get();
  return scope == VariableScope::kLocal ? variables.localTable.get() : &gVariableTable;
}

// A variable's entry, found once and kept for as long as the table it was found in stays the
// same (VariableTable::Stamp).
class BoundVariable {
 public:
  BoundVariable() = default;
  BoundVariable(std::string_view name, VariableScope scope) : name_(name), scope_(scope) {}

  // Null when the variable does not exist.
  VariableEntry* Entry(const ProcessVariables& variables) {
    return Entry(TableIn(variables, scope_));
  }
  // The same, given the table in which the scope's variables are looked up now. The entry kept
  // is checked here, where each pass of a loop can take it without a call.
  VariableEntry* Entry(const VariableTable* table) {
    if (entry_ && table == table_ && table->Stamp() == stamp_ && !gCompiledMode) [[likely]] {
      return entry_;
    }
    return FindAgain(table);
  }
  VariableScope Scope() const { return scope_; }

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
  bool negate = false;  // a literal's minus is in its number
  Source source = Source::kLiteral;
  uint16_t index = 0;  // of the variable, or of the group in parentheses
  double literal = 0;
};

// The variables that a line names, found together and kept for as long as each table that they
// were found in keeps its stamp: one look at each table a run stands for a look at each variable.
// When a table has changed, or a variable was missing, all of them are found again.
class LineVariables {
 public:
  uint16_t Add(std::string_view name, VariableScope scope) {
    names_.push_back({.name = Str31(name), .scope = scope});
    entries_.push_back(nullptr);
    const auto isScope = [&](const Seen& seen) { return seen.scope == scope; };
    if (std::ranges::none_of(std::span(seen_).first(seenCount_), isScope)) {
      seen_[seenCount_++] = {.scope = scope};
    }
    return static_cast<uint16_t>(names_.size() - 1);
  }
  // False when a variable does not exist; the entries may be read only after a true answer.
  bool Bind(const ProcessVariables& variables) {
    // Most lines name the variables of one scope, so the first is looked at on its own.
    if (whole_ && (seenCount_ == 0 || seen_[0].Current(variables))) [[likely]] {
      bool current = true;
      for (size_t n = 1; n < seenCount_; ++n) current &= seen_[n].Current(variables);
      if (current) [[likely]]
        return true;
    }
    return FindAll(variables);
  }
  VariableEntry& At(uint16_t index) const { return *entries_[index]; }
  // Counts the times that the variables were found again: the entries held since stay theirs
  // while the count stays the same.
  uint32_t Finds() const { return finds_; }
  // Whether one of the entries is a cell of the host, which takes its own way of storing.
  bool HoldsHostCell() const { return holdsHostCell_; }

 private:
  struct Name {
    Str31 name;
    VariableScope scope;
  };
  // A table in which the variables of a scope were found; never null while every entry is found.
  struct Seen {
    VariableScope scope = VariableScope::kProcess;
    const VariableTable* table = nullptr;
    uint64_t stamp = 0;

    bool Current(const ProcessVariables& variables) const {
      const VariableTable* now = TableIn(variables, scope);
      return now == table && now->Stamp() == stamp;
    }
  };
  bool FindAll(const ProcessVariables& variables);

  std::vector<Name> names_;
  std::vector<VariableEntry*> entries_;
  uint32_t finds_ = 0;
  std::array<Seen, 3> seen_;  // one for each scope that the line names
  size_t seenCount_ = 0;
  bool whole_ = false;  // every entry found
  bool holdsHostCell_ = false;
};

// What an expression, or an operand, gives: a real, the boolean of a comparison (as 0 or 1), or
// nothing when a value is not a real or an operator fails (the general way says why). Small
// enough to come back in registers.
struct Computed {
  enum class Kind : uint8_t { kFailed, kReal, kBoolean };
  double number = 0;
  Kind kind = Kind::kFailed;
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

// The store into a declared variable or a cell of the host, apart from the loop's way.
void StoreRealAsDeclared(VariableEntry& entry, double real, bool interprocess);

struct LinePlan {
  bool numeric = false;  // whether the line has the shape at all
  bool assigns = false;
  bool targetInterprocess = false;  // the variable assigned to is an interprocess one
  size_t tokenBytes = 0;            // where the evaluator leaves the line's position
  LineVariables variables;
  uint16_t target = 0;                           // the variable assigned to
  std::vector<std::vector<NumericStep>> groups;  // the first is the whole expression
  // When the whole expression is one operand or two, variables or literals, as most are: its
  // steps, read without the loop of a group. No steps when it is not.
  uint8_t pairCount = 0;
  std::array<NumericStep, 2> pair;

  // Runs the line, which has the shape; kNotRun leaves everything as it was. Loops run a line
  // at every pass, so this stays where the method's loop takes it without a call.
  [[gnu::always_inline]] NumericOutcome Run(ProcessVariables& variables, LineContext& context) {
    if (!BindEntries(variables)) [[unlikely]]
      return {};
    return RunBound(variables, context);
  }
  // Run, in a stretch of a method's loop in which no table of variables can change: the entries
  // found once in the stretch stand for the rest of it. Stretches are numbered from 1, and each
  // number is used once on a thread.
  [[gnu::always_inline]] NumericOutcome RunInStretch(ProcessVariables& variables,
                                                     LineContext& context, uint64_t stretch) {
    if (boundInStretch_ != stretch) [[unlikely]] {
      if (!BindEntries(variables)) return {};
      boundInStretch_ = stretch;
    }
    return RunBound(variables, context);
  }

  // A group is never empty; its first operand meets the undefined start through "*", which gives
  // the operand. Only reals combine: a boolean with more to come fails, as the general way does.
  [[gnu::always_inline]] Computed Compute(uint16_t group) const {
    using enum Computed::Kind;
    const std::vector<NumericStep>& steps = groups[group];
    const NumericStep* step = steps.data();
    const NumericStep* const end = step + steps.size();
    Computed running = Operand(*step);
    while (++step != end) {
      if (running.kind != kReal) return {};
      const Computed operand = Operand(*step);
      if (operand.kind != kReal) return {};
      const RealOutcome outcome = CombineReals(running.number, operand.number, step->code);
      if (outcome.error != kNoErr) return {};
      running = outcome.isBoolean ? Computed{.number = double(outcome.truth), .kind = kBoolean}
                                  : Computed{.number = outcome.real, .kind = kReal};
    }
    return running;
  }
  // Compute for a group in parentheses, which is rare: the line's own steps run where it is run.
  Computed ComputeGroup(uint16_t group) const;

 private:
  // Bind, with the entries of the pair and of the target taken from the variables when they
  // have been found again.
  bool BindEntries(ProcessVariables& variables) {
    if (!this->variables.Bind(variables)) return false;
    if (this->variables.Finds() != entriesTaken_) [[unlikely]]
      TakeEntries();
    return true;
  }
  void TakeEntries();

  [[gnu::always_inline]] NumericOutcome RunBound(ProcessVariables& variables,
                                                 LineContext& context) {
    using Outcome = NumericOutcome::Kind;
    const Computed computed = pairCount != 0 ? ComputePair() : Compute(0);
    if (computed.kind == Computed::Kind::kFailed) return {};
    NumericOutcome outcome{
        .number = computed.number,
        .kind = computed.kind == Computed::Kind::kReal ? Outcome::kReal : Outcome::kBoolean};
    if (assigns) {
      if (computed.kind != Computed::Kind::kReal || !StoreResult(computed.number)) return {};
      outcome = {.kind = Outcome::kStatement};
    }
    variables.elementIndex = kNoElement;  // as every evaluation leaves it
    context.position = tokenBytes;
    return outcome;
  }

  // The value of a variable or a literal; false when the variable holds no real.
  static bool RealOf(const NumericStep& step, const VariableEntry* entry, double& number) {
    if (step.source == NumericStep::Source::kVariable) [[likely]] {
      const double* real = entry->value.RealNumber();
      if (!real) return false;
      number = step.negate ? -*real : *real;
      return true;
    }
    number = step.literal;
    return true;
  }
  // Compute of the group of a pair, as CombineReals combines its operands.
  [[gnu::always_inline]] Computed ComputePair() const {
    using enum Computed::Kind;
    double left = 0;
    double right = 0;
    if (!RealOf(pair[0], pairEntries_[0], left)) return {};
    if (pairCount == 1) return {.number = left, .kind = kReal};
    if (!RealOf(pair[1], pairEntries_[1], right)) return {};
    switch (pair[1].code) {
      case OperatorCode::kPlus: return {.number = left + right, .kind = kReal};
      case OperatorCode::kMinus: return {.number = left - right, .kind = kReal};
      case OperatorCode::kLess: return {.number = double(left < right), .kind = kBoolean};
      case OperatorCode::kGreater: return {.number = double(left > right), .kind = kBoolean};
      default: return CombinePair(left, right, pair[1].code);
    }
  }
  static Computed CombinePair(double left, double right, OperatorCode code);

  Computed Operand(const NumericStep& step) const {
    using enum Computed::Kind;
    if (step.source == NumericStep::Source::kVariable) [[likely]] {
      const double* real = variables.At(step.index).value.RealNumber();
      if (!real) return {};
      return {.number = step.negate ? -*real : *real, .kind = kReal};
    }
    if (step.source == NumericStep::Source::kLiteral)
      return {.number = step.literal, .kind = kReal};
    Computed inner = ComputeGroup(step.index);
    if (inner.kind == kReal && step.negate) inner.number = -inner.number;
    return inner;
  }

  // As the general assignment stores a real into the target, which holds one.
  bool StoreResult(double real) const {
    VariableEntry& entry = *targetEntry_;
    double* held = entry.value.RealNumber();
    if (!held) return false;
    if ((entry.flags & kVariableDeclared) == 0 && !variables.HoldsHostCell()) [[likely]] {
      OverwriteReal(entry, *held, real, gMarkChanges && targetInterprocess);
    } else {
      StoreRealAsDeclared(entry, real, targetInterprocess);
    }
    return true;
  }

  uint64_t boundInStretch_ = 0;  // the stretch in which the entries were last found current
  // The entries of the pair's variables and of the target, as the variables were found when
  // they counted entriesTaken_ finds.
  std::array<VariableEntry*, 2> pairEntries_{};
  VariableEntry* targetEntry_ = nullptr;
  uint32_t entriesTaken_ = 0;
};

// kNotRun when the line must run the general way; nothing has happened then.
NumericOutcome RunNumericLine(const DecodedLine& line, LineMode mode, LineContext& context);

// The line's plan, made on its first call and kept with its decoded tokens.
LinePlan& PlanOf(const DecodedLine& line);

}  // namespace zq
