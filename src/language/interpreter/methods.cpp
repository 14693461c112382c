// Lines and methods. A method runs line by line, each with its own line context; the keyword
// form finds its control structures by scanning forward from the keyword lines, and keeps one
// stack of loops. Before every line the process gives up the processor if its time is up, and a
// pending error ends the method once the error method, if any, has seen it.

#include <cmath>

#include "foundation/memory/handles.h"
#include "foundation/numbers/real_math.h"
#include "foundation/resources/resource_manager.h"
#include "language/interpreter/evaluator.h"
#include "language/interpreter/language_state.h"
#include "language/interpreter/numeric_lines.h"
#include "language/language_error.h"
#include "language/tokens/method_code.h"
#include "language/tokens/method_table.h"
#include "language/values/host.h"
#include "language/values/variables.h"
#include "platform/resources/resources.h"
#include "platform/ui/cursors.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"
#include "shell/process/event_queue.h"
#include "shell/process/scheduler.h"
#include "shell/reporting/alerts.h"
#include "shell/reporting/errors.h"
#include "shell/windows/window_list.h"
#include "storage/structure/structure.h"
#include "storage/structure/structure_files.h"
#include "storage/users/users.h"

namespace zq {
namespace {

using enum TokenKind;

constexpr FourCC kMethodResource = "CCZQ"_cc;
// Code that does not decode whole, as the resource manager names a damaged resource.
constexpr Error kErrDamagedMethodCode{-199};
constexpr Error kErrLeaveMethod{-1000};
constexpr Error kErrAccessRefused{-9991};
constexpr ErrorClassIndex kMethodAccessClass{63};
constexpr double kForTolerance = 1e-6;

bool IsStopCode(Error error, MethodForm form) {
  return error == kErrMemoryStop || error == kErrStopAfterLine || error == kErrMethodStopped ||
         (form == MethodForm::kKeywords && error == kErrLeaveMethod);
}

// Option held while the mouse goes down in a window of the running process stops its code. The
// press is waited out and every queued event dropped, so that the click reaches nothing.
// A look at the keys polls the layer's input, which costs more than most statements, so it is
// made once every few statements: the press lasts far longer than they take.
[[gnu::noinline]] void LookForUserInterrupt(const TokenizedCode& code, size_t position) {
  if ((TbxGetModifiers() & kOptionKey) == 0 || !TbxButton()) return;
  Window* front = TbxFrontWindow();
  if (!front || ProcessOfWindow(front) != CurrentProcessNumber()) return;
  while (TbxButton()) {
  }
  FlushProcessEvents(kEveryEvent);
  ShowRuntimeErrorAlert(kErrUserInterrupt, &code, static_cast<int32_t>(position));
}

// Counts a statement toward the next look at the keys; true when the look is due.
inline bool LookDue() {
  constexpr int kStatementsBetweenLooks = 32;
  static int statementsUntilLook = 0;
  if (--statementsUntilLook > 0) [[likely]]
    return false;
  statementsUntilLook = kStatementsBetweenLooks;
  return true;
}

inline void CheckUserInterrupt(const TokenizedCode& code, size_t position) {
  if (gLanguageError != kNoErr || gTraceHook || gCurrentProcess->inDialogContext()) return;
  if (LookDue()) LookForUserInterrupt(code, position);
}

// ExecuteDecodedLine's way for lines of reals; kNotRun when the line must go the general way, or
// must not run.
NumericOutcome RunQuickly(const TokenizedCode& code, const DecodedLine* decoded, LineMode mode,
                          LineContext& context) {
  if (!decoded || code.hostCode || gCurrentProcess->abortRequested() || gLanguageError != kNoErr) {
    return {};
  }
  const ScopedValue current(gLineContext, &context);
  context.code = &code;
  const NumericOutcome outcome = RunNumericLine(*decoded, mode, context);
  if (outcome.Ran() && mode == LineMode::kStatement) CheckUserInterrupt(code, context.position);
  return outcome;
}

bool IsTrue(const TypedValue& value) { return value.Is(ValueKind::kBoolean) && value.AsBoolean(); }

// An error of the line as a whole: no token position.
void RaiseLineError(Error code, const TokenizedCode& line) {
  ShowRuntimeErrorAlert(code, &line, kNoTokenPosition);
}

// A condition: only a true boolean counts as true. Under strict conditions another kind is an
// error.
bool ConditionHolds(const TypedValue& value, const TokenizedCode& line) {
  if (!value.Is(ValueKind::kBoolean) && gTableAccess.Has(kStructureStrictLanguage)) {
    RaiseLineError(kErrNonBooleanCondition, line);
  }
  return IsTrue(value);
}

// How a calm stretch of the method loop takes a line, from the kind of its first token.
enum class LineWay : uint8_t { kStatement, kPast, kIf, kEndFor, kOther };

LineWay WayOf(TokenKind kind) {
  switch (kind) {
    case kEndOfLine:
    case kEndCase:
    case kComment:
    case kEndIf: return LineWay::kPast;
    case kIf: return LineWay::kIf;
    case kEndFor: return LineWay::kEndFor;
    case kWhile:
    case kEndWhile:
    case kElse:
    case kCaseOf:
    case kCaseBranch:
    case kFor:
    case kRepeat:
    case kUntil: return LineWay::kOther;
    default: return LineWay::kStatement;
  }
}

// What the method loop keeps of a line for the run.
struct LineStep {
  std::shared_ptr<const DecodedLine> decoded;  // null until the line is first reached
  const TokenizedCode* code = nullptr;         // the line, once reached
  TokenKind kind = TokenKind::kEndOfLine;
  LineWay way = LineWay::kPast;
  // The line that the scan from this one found, which depends on the kinds of the lines alone;
  // 0 until then.
  size_t scanned = 0;
  // The plan of a line of reals, made when the line first goes the quick way; null when it is host
  // code or has not the shape.
  LinePlan* plan = nullptr;
  bool planned = false;
};

// A loop that the method is in. While and Repeat use only the line.
struct LoopEntry {
  size_t line = 0;  // the While or Repeat line, or the first line of a For's body
  VariableRef variable;
  BoundVariable bound;  // the same variable, for the test at each pass
  // The variable's entry as found in a stretch of calm lines (MethodRun::RunCalmly), which stands
  // for the rest of the stretch.
  VariableEntry* entryInStretch = nullptr;
  uint64_t stretch = 0;
  bool started = false;
  double step = 1;
  double end = 0;
};

class MethodRun {
 public:
  MethodRun(const MethodCode& method, LineContext& context)
      : method_(method),
        context_(context),
        language_(CurrentLanguageState()),
        variables_(CurrentVariables()),
        count_(method.lines.size()),
        steps_(count_) {}

  void Run() {
    if (method_.form == MethodForm::kLinked) return RunLinked();
    size_t line = 1;
    while (line != 0 && line <= Count() && !Stopped()) {
      if (Calm()) [[likely]] {
        bool calm = true;
        line = RunCalmly(line, calm);
        if (calm) continue;
      } else {
        BeforeLine();
        line = RunKeywordLine(line);
      }
      CheckLineStop();
      AfterLine();
    }
  }

 private:
  size_t Count() const { return count_; }
  const TokenizedCode& Line(size_t n) const { return method_.lines[n - 1]; }
  // The method's lines stay as they are while it runs, so each is decoded once a run.
  LineStep& Step(size_t n) {
    LineStep& step = steps_[n - 1];
    if (!step.decoded) [[unlikely]] {
      step.decoded = DecodedLineOf(Line(n));
      step.code = &Line(n);
      step.kind = step.decoded->FirstKind();
      step.way = WayOf(step.kind);
    }
    return step;
  }
  const std::shared_ptr<const DecodedLine>& Decoded(size_t n) { return Step(n).decoded; }
  TokenKind LineKind(size_t n) { return Step(n).kind; }
  bool Stopped() const { return gLanguageError != kNoErr || gCurrentProcess->abortRequested(); }

  void BeforeLine() {
    if (!language_.noInterrupt) CheckTimeSlice();
    gEditRequested = false;
  }

  // Nothing traces, nothing is compiled and no dialog's context is entered; the loop has seen no
  // error and no request to abort. A line that runs the quick way changes none of that, nor asks
  // to stop after it (CalmLine).
  bool Calm() const { return !gTraceHook && !gCompiledMode && !gCurrentProcess->inDialogContext(); }

  // The loop's passes while it stays calm: the checks around each line are made once, and again
  // after a line that went another way, which is left with `calm` false and its line run, for
  // the loop to finish. Each pass does what a pass of the loop does.
  // No table of variables changes in a stretch, nor does a table stand in for another: the
  // entries that its lines find stay theirs for the rest of it. A look at the clock or at the
  // keys, which may let another process run, begins a new stretch when the loop stays calm.
  size_t RunCalmly(size_t line, bool& calm) {
    const ScopedValue current(gLineContext, &context_);
    const ScopedValue numbered(stretch_, NewStretch());
    const size_t count = count_;
    bool noInterrupt = language_.noInterrupt;
    bool stillCalm = true;
    do {
      if (!noInterrupt && --Scheduler().checksUntilClock < 0) [[unlikely]] {  // BeforeLine
        CheckTimeSliceClock();
        if (Stopped() || !Calm()) {
          gEditRequested = false;
          calm = false;
          return RunKeywordLine(line);
        }
        stretch_ = NewStretch();
        noInterrupt = language_.noInterrupt;
      }
      gEditRequested = false;
      line = CalmLine(line, Step(line), stillCalm);
      // Line 0 ends the method, and wraps round to the largest number here.
    } while (stillCalm && line - 1 < count);
    calm = stillCalm;
    return line;
  }

  static uint64_t NewStretch() {
    thread_local uint64_t lastStretch = 0;
    return ++lastStretch;
  }

  // After the look at the keys that follows a statement: the stretch goes on, under a new number,
  // when the look found nothing to stop for.
  bool GoOnAfterLook() {
    if (Stopped() || gEditRequested || !Calm()) return false;
    stretch_ = NewStretch();
    return true;
  }

  // RunKeywordLine in a calm loop; `calm` is cleared when the line went another way than the
  // quick one, or the look at the keys after it found something to stop for.
  [[gnu::always_inline]] size_t CalmLine(size_t line, LineStep& step, bool& calm) {
    if (step.way == LineWay::kStatement) [[likely]] {
      if (!CalmQuickly(line, step, LineMode::kStatement).Ran()) [[unlikely]] {
        calm = false;
        RunInFull(line);
      } else if (gLanguageError != kNoErr) [[unlikely]] {
        calm = false;  // a declared variable refused the real: no look at the keys then
      } else if (LookDue()) [[unlikely]] {
        LookForUserInterrupt(Line(line), context_.position);
        calm = GoOnAfterLook();
      }
      return line + 1;
    }
    switch (step.way) {
      case LineWay::kIf: {
        const NumericOutcome quick = CalmQuickly(line, step, LineMode::kExpression);
        if (quick.kind != NumericOutcome::Kind::kBoolean) [[unlikely]] {
          calm = false;
          if (!HoldsInFull(line, quick)) return SkipIf(line);
          return line + 1;
        }
        return quick.number != 0 ? line + 1 : SkipIf(line);
      }
      case LineWay::kEndFor: return EndFor(line, calm);
      case LineWay::kOther: calm = false; return RunOtherKeywordLine(line, step);
      default: return line + 1;
    }
  }

  // Quickly, where the loop is calm.
  [[gnu::always_inline]] NumericOutcome CalmQuickly(size_t line, LineStep& step, LineMode mode) {
    LinePlan* plan = PlanOf(line, step);
    if (!plan || plan->assigns != (mode == LineMode::kStatement)) [[unlikely]]
      return {};
    context_.code = step.code;
    return plan->RunInStretch(variables_, context_, stretch_);
  }

  // The error alert's edit button asks to stop once the current line has run: the line's error
  // gives way to the stop code, which no error method sees.
  static void CheckLineStop() {
    if (gEditRequested) {
      gEditRequested = false;
      gLanguageError = kErrStopAfterLine;
    }
  }

  // The error method sees every error but the stop codes.
  void AfterLine() {
    const Error error = gLanguageError;
    if (error == kNoErr || !gCurrentProcess->errorMethodInstalled ||
        IsStopCode(error, method_.form) || gCurrentProcess->abortRequested()) {
      return;
    }
    LanguageState& state = language_;
    const ScopedValue reserve(gStackReserveReduction,
                              error == kErrInterrupted ? kErrorMethodReserve : 0);
    state.errorMethodRunning = true;
    CallMethodByName(state.errorMethodName);
  }

  TypedValue Run(size_t line, LineMode mode) {
    return ExecuteDecodedLine(Line(line), Decoded(line), mode, context_);
  }
  LinePlan* PlanOf(size_t line, LineStep& step) {
    if (!step.planned) [[unlikely]] {
      step.planned = true;
      LinePlan& plan = zq::PlanOf(*step.decoded);
      if (!Line(line).hostCode && plan.numeric) step.plan = &plan;
    }
    return step.plan;
  }
  // RunQuickly, with the line's plan kept for the run.
  NumericOutcome Quickly(size_t line, LineStep& step, LineMode mode) {
    if (gCurrentProcess->abortRequested() || gLanguageError != kNoErr || gTraceHook ||
        gCompiledMode) {
      return {};
    }
    LinePlan* plan = PlanOf(line, step);
    if (!plan || plan->assigns != (mode == LineMode::kStatement)) return {};
    const TokenizedCode& code = Line(line);
    const ScopedValue current(gLineContext, &context_);
    context_.code = &code;
    const NumericOutcome outcome = plan->Run(variables_, context_);
    if (outcome.Ran() && mode == LineMode::kStatement) CheckUserInterrupt(code, context_.position);
    return outcome;
  }
  void RunStatement(size_t line, LineStep& step) {
    if (!Quickly(line, step, LineMode::kStatement).Ran()) [[unlikely]]
      RunInFull(line);
  }
  [[gnu::noinline]] void RunInFull(size_t line) { Run(line, LineMode::kStatement); }
  bool Holds(size_t line, LineStep& step) {
    const NumericOutcome quick = Quickly(line, step, LineMode::kExpression);
    if (quick.kind == NumericOutcome::Kind::kBoolean) [[likely]]
      return quick.number != 0;
    return HoldsInFull(line, quick);
  }
  [[gnu::noinline]] bool HoldsInFull(size_t line, const NumericOutcome& quick) {
    return ConditionHolds(quick.Ran() ? quick.Value() : Run(line, LineMode::kExpression),
                          Line(line));
  }

  void RunLinked() {
    size_t line = 1;
    while (line != 0 && line <= Count() && !Stopped()) {
      BeforeLine();
      const TokenizedCode& code = Line(line);
      if (code.isCondition) {
        line = IsTrue(Run(line, LineMode::kExpression)) ? code.lineIfTrue : code.nextLine;
      } else {
        Run(line, LineMode::kStatement);
        line = code.nextLine;
      }
      AfterLine();
    }
  }

  // Scan, for a `decide` that looks at the kinds of the lines alone: its answer is kept for the
  // run. A scan that starts once the method has stopped ends early, so it is made afresh.
  template <class Decide>
  size_t KeptScan(size_t from, Decide decide) {
    LineStep& step = Step(from);
    if (Stopped()) return Scan(from, decide);
    if (step.scanned == 0) step.scanned = Scan(from, decide);
    return step.scanned;
  }

  // Walks forward from the line after `from`; `decide` gives the line to go to, or nothing to go
  // on. The method ends (line 0) when nothing matches.
  template <class Decide>
  size_t Scan(size_t from, Decide decide) {
    int depth = 0;
    for (size_t line = from + 1; line <= Count(); ++line) {
      if (const std::optional<size_t> found = decide(LineKind(line), line, depth)) {
        return *found;
      }
      if (Stopped()) return 0;
    }
    return 0;
  }

  // Statements, If and the ends of If and For take the shortest way here; the other keyword
  // lines are taken apart, so that this stays small.
  size_t RunKeywordLine(size_t line) {
    LineStep& step = Step(line);
    switch (step.kind) {
      case kEndOfLine:
      case kEndCase:
      case kComment:
      case kEndIf: return line + 1;
      case kIf: return Holds(line, step) ? line + 1 : SkipIf(line);
      case kEndFor: {
        bool calm = true;
        return EndFor(line, calm);
      }
      case kWhile:
      case kEndWhile:
      case kElse:
      case kCaseOf:
      case kCaseBranch:
      case kFor:
      case kRepeat:
      case kUntil: return RunOtherKeywordLine(line, step);
      default: RunStatement(line, step); return line + 1;
    }
  }

  // Past the If whose condition failed: to its Else or its end.
  size_t SkipIf(size_t line) {
    return KeptScan(line, [](TokenKind kind, size_t at, int& depth) -> std::optional<size_t> {
      if (kind == kIf || kind == kCaseOf) ++depth;
      if ((kind == kElse || kind == kEndIf) && depth == 0) return at + 1;
      if ((kind == kEndIf || kind == kEndCase) && depth > 0) --depth;
      return std::nullopt;
    });
  }

  [[gnu::noinline]] size_t RunOtherKeywordLine(size_t line, LineStep& step) {
    const TokenizedCode& code = Line(line);
    switch (step.kind) {
      case kWhile:
        if (Holds(line, step)) {
          loops_.push_back({.line = line});
          return line + 1;
        }
        return SkipPast(line, kWhile, kEndWhile);
      case kEndWhile: return Pop();
      case kElse:
        return KeptScan(line, [](TokenKind kind, size_t at, int& depth) -> std::optional<size_t> {
          if (kind == kIf || kind == kCaseOf) ++depth;
          if (kind == kEndIf || kind == kEndCase) {
            if (depth == 0) return at + 1;
            --depth;
          }
          return std::nullopt;
        });
      case kCaseOf: return ChooseBranch(line);
      case kCaseBranch: return SkipPast(line, kCaseOf, kEndCase);
      case kFor: return StartFor(line);
      case kRepeat: loops_.push_back({.line = line}); return line + 1;
      case kUntil: {
        if (loops_.empty()) return 0;
        if (const TypedValue result = Run(line, LineMode::kExpression);
            result.Is(ValueKind::kBoolean) && !result.AsBoolean()) {
          return loops_.back().line + 1;
        } else if (!Stopped()) {
          ConditionHolds(result, code);
        }
        loops_.pop_back();
        return line + 1;
      }
      default: return line + 1;
    }
  }

  // To the line after the end that closes the structure opened at `line`.
  size_t SkipPast(size_t line, TokenKind open, TokenKind close) {
    return KeptScan(line, [=](TokenKind kind, size_t at, int& depth) -> std::optional<size_t> {
      if (kind == open) ++depth;
      if (kind == close) {
        if (depth == 0) return at + 1;
        --depth;
      }
      return std::nullopt;
    });
  }

  size_t Pop() {
    if (loops_.empty()) return 0;
    const size_t line = loops_.back().line;
    loops_.pop_back();
    return line;
  }

  // The first branch whose condition holds, else the default branch, else past the end.
  size_t ChooseBranch(size_t line) {
    return Scan(line, [this](TokenKind kind, size_t at, int& depth) -> std::optional<size_t> {
      if (kind == kIf || kind == kCaseOf) ++depth;
      if (kind == kEndIf && depth > 0) --depth;
      if (depth == 0 && kind == kElse) return at + 1;
      if (kind == kEndCase) {
        if (depth == 0) return at + 1;
        --depth;
      }
      if (depth == 0 && kind == kCaseBranch) {
        if (Holds(at, Step(at))) return at + 1;
      }
      return std::nullopt;
    });
  }

  // For (variable; start; end; step): the start is assigned here, and the test is made at the
  // End for, which the For line jumps to.
  size_t StartFor(size_t line) {
    const TokenizedCode& code = Line(line);
    LoopEntry entry{.line = line + 1};
    if (ReadForParts(code, entry)) loops_.push_back(std::move(entry));
    if (Stopped()) return 0;
    return KeptScan(line, [](TokenKind kind, size_t at, int& depth) -> std::optional<size_t> {
      if (kind == kFor) ++depth;
      if (kind == kEndFor) {
        if (depth == 0) return at;
        --depth;
      }
      return std::nullopt;
    });
  }

  bool ReadForParts(const TokenizedCode& code, LoopEntry& entry) {
    LineContext context = context_;
    context.code = &code;
    const ScopedValue current(gLineContext, &context);
    Evaluator in(code, context);
    const Token open = in.NextToken();
    const Token variable = in.NextToken();
    if (open.kind != kOpenParenthesis || !IsVariableToken(variable.kind)) {
      RaiseLineError(kErrForWithoutVariable, code);
      return false;
    }
    entry.variable = {.name = variable.text, .scope = ScopeOfToken(variable.kind)};
    entry.bound = BoundVariable(entry.variable.name, entry.variable.scope);
    if (in.PeekToken().kind != kSeparator) return true;
    in.NextToken();
    TypedValue start;
    in.Evaluate(start);
    if (in.Failed()) return false;
    VariableEntry* existing = FindVariableEntry(entry.variable.name, entry.variable.scope);
    if (existing && !existing->value.IsUndefined()) {
      TypedValue converted = existing->value;
      ConvertNumericKind(start, converted);
      StoreVariableValue(*existing, std::move(converted));
    } else {
      StoreByScope(entry.variable.name, entry.variable.scope, start);
    }
    for (double* part : {&entry.end, &entry.step}) {
      if (!in.endedBySeparator) break;
      TypedValue value;
      in.Evaluate(value);
      if (in.Failed()) return false;
      *part = AsReal(value);
    }
    context_.record = context.record;
    return true;
  }

  static double AsReal(const TypedValue& value) {
    if (const double* real = value.RealNumber()) return *real;
    if (value.Is(ValueKind::kInt64)) return double(value.AsInt64());
    return value.IsNumber() || value.Is(ValueKind::kTime) ? value.AsReal() : 0;
  }

  // A start value in the numeric kind of the loop variable.
  static void ConvertNumericKind(const TypedValue& value, TypedValue& target) {
    const double real = AsReal(value);
    if (target.Is(ValueKind::kLongint))
      return AssignValue(TypedValue::Longint(RealToLong(real)), target);
    if (target.Is(ValueKind::kTime)) return AssignValue(TypedValue::Time(RealToLong(real)), target);
    if (target.Is(ValueKind::kInt64)) {
      return AssignValue(
          TypedValue::Int64(value.Is(ValueKind::kInt64) ? value.AsInt64() : SaturateToInt64(real)),
          target);
    }
    AssignValue(TypedValue::Real(real), target);
  }

  // `calm` is cleared when the variable is no real of the process, stored in place.
  [[gnu::always_inline]] size_t EndFor(size_t line, bool& calm) {
    if (loops_.empty()) return 0;
    LoopEntry& entry = loops_.back();
    VariableEntry* variable = entry.entryInStretch;
    if (entry.stretch != stretch_ || stretch_ == 0) [[unlikely]] {
      variable = entry.bound.Entry(variables_);
      entry.entryInStretch = variable;
      entry.stretch = stretch_;
    }
    bool stepped = true;
    if (std::exchange(entry.started, true) && variable) {
      double* real = variable->value.RealNumber();
      if (real && !IsHostCell(*variable)) [[likely]] {
        OverwriteReal(*variable, *real, *real + entry.step, gMarkChanges);
      } else {
        calm = false;
        stepped = Advance(*variable, entry.step);
      }
    }
    const double value = variable ? AsReal(variable->value) : 0;
    const bool goesOn = stepped && (entry.step >= 0 ? value <= entry.end + kForTolerance
                                                    : value >= entry.end - kForTolerance);
    if (goesOn) return entry.line;
    loops_.pop_back();
    return line + 1;
  }

  // A loop variable by its step, in its kind. False when a longint or a time cannot take the
  // step: at its limit it would stay where it is, and a loop that ends there would never end.
  [[gnu::noinline]] static bool Advance(VariableEntry& variable, double step) {
    const TypedValue& current = variable.value;
    if (const double* real = current.RealNumber()) {
      StoreRealInPlace(variable, *real + step);
    } else if (current.Is(ValueKind::kLongint) || current.Is(ValueKind::kTime)) {
      const int64_t next = int64_t{current.AsLong()} + RealToLong(step);
      if (next < INT32_MIN || next > INT32_MAX) return false;
      StoreVariableValue(variable, current.Is(ValueKind::kTime)
                                       ? TypedValue::Time(int32_t(next))
                                       : TypedValue::Longint(int32_t(next)));
    } else if (current.Is(ValueKind::kInt64)) {
      StoreVariableValue(variable, TypedValue::Int64(current.AsInt64() + RealWholeToLong(step)));
    } else {
      StoreVariableValue(variable, TypedValue::Real(AsReal(current) + step));
    }
    return true;
  }

  const MethodCode& method_;
  LineContext& context_;
  // The state of the process that runs the method, which stays the same process throughout.
  LanguageState& language_;
  ProcessVariables& variables_;
  const size_t count_;  // the method's lines stay as they are while it runs
  std::vector<LineStep> steps_;
  std::vector<LoopEntry> loops_;
  uint64_t stretch_ = 0;  // the stretch of calm lines that runs, or 0 (RunCalmly)
};

}  // namespace

TypedValue ExecuteLine(const TokenizedCode& code, LineMode mode, LineContext& context) {
  return ExecuteDecodedLine(code, code.hostCode ? nullptr : DecodedLineOf(code), mode, context);
}

TypedValue ExecuteDecodedLine(const TokenizedCode& code,
                              const std::shared_ptr<const DecodedLine>& decoded, LineMode mode,
                              LineContext& context) {
  if (const NumericOutcome quick = RunQuickly(code, decoded.get(), mode, context); quick.Ran()) {
    return quick.Value();
  }
  TypedValue result;
  const ScopedValue current(gLineContext, &context);
  if (code.hostCode) {
    context.code = nullptr;
    HostHookBlock block{.request = HostRequest::kRunCode, .code = *code.hostCode};
    if (mode == LineMode::kExpression) block.result = &result;
    if (gTraceHook) gTraceHook(block);
    if (mode == LineMode::kStatement) result = {};
    return result;
  }
  context.code = &code;
  if (gCurrentProcess->abortRequested()) gLanguageError = kErrAbortRequested;
  if (gLanguageError != kNoErr) return result;
  Evaluator evaluator(code, context, decoded);
  if (mode == LineMode::kStatement) {
    evaluator.ExecuteStatement();
    result = {};
    CheckUserInterrupt(code, context.position);
  } else {
    evaluator.Evaluate(result);
  }
  return result;
}

MethodCode LoadMethodCode(int16_t methodId) {
  MethodCode method{.methodId = methodId};
  if (methodId == 0 || (gTraceHook && !gCurrentProcess->inDialogContext())) return method;
  RawHandle resource;
  if (gCurrentProcess->inDialogContext()) {
    resource = TbxGetResource(kMethodResource, methodId);
  } else {
    const ScopedResourceFile structure(StructureInUse().structureResFile);
    resource = GetResource(kMethodResource, methodId);
  }
  if (!resource) return method;
  // The resource manager has turned a big-endian file's method round already. Code that does not
  // decode whole runs not at all, and the caller is told, so that it does not go on as if it had.
  std::optional<StoredMethod> stored = DecodeMethodCode(resource.Span(), kNativeOrder);
  if (!stored) {
    RaiseRuntimeError(kErrDamagedMethodCode);
    return method;
  }
  method.lines = std::move(stored->lines);
  method.form = stored->linked ? MethodForm::kLinked : MethodForm::kKeywords;
  method.header = stored->header;
  return method;
}

Error SaveMethodCode(MethodCode& method) {
  if (const Cursor* watch = TbxGetCursor(kWatchCursorId)) TbxSetCursor(*watch);
  const ScopeExit arrow([] { TbxSetCursor(kArrowCursor); });
  const ScopedResourceFile structure(StructureInUse().structureResFile);
  ResourceId id = method.methodId;
  // Id 0 names no method, so an unused id is never taken as 0. Finding one cannot fail.
  while (id == 0) id = UniqueResourceID(kMethodResource);
  const Bytes code = EncodeMethodCode({.header = method.header,
                                       .linked = method.form == MethodForm::kLinked,
                                       .lines = method.lines},
                                      kNativeOrder);
  Error error = AddStructureResource(kMethodResource, id, code);
  if (error == kNoErr) error = UpdateResourceFile(StructureInUse().structureResFile);
  if (error == kNoErr) method.methodId = id;
  return gLayerError = error;
}

// Runs the method's lines with a local variable table of its own; the function result is left
// in parameter slot 0.
void ExecuteMethod(const MethodCode& method, LineContext& run) {
  ProcessVariables& variables = CurrentVariables();
  const ScopedValue locals(variables.localTable, std::make_shared<VariableTable>());
  MethodRun(method, run).Run();
}

TypedValue CallMethodChecked(const MethodCode& method, const LineContext& context) {
  if (method.lines.empty() && !gTraceHook) return {};
  if (method.methodId == 0 && gTraceHook) return {};
  if (!HasStackRoom(kMethodStackBudget)) return {};
  if (gCurrentProcess->abortRequested()) return {};

  LineContext run = context;
  run.code = nullptr;
  std::vector<TypedValue> ownParameters(1);
  if (!run.parameters) run.parameters = &ownParameters;
  const ScopedValue current(gLineContext, &run);

  LanguageState& state = CurrentLanguageState();
  ProcessRecord& process = *gCurrentProcess;
  const bool errorMethod = std::exchange(state.errorMethodRunning, false);
  if (errorMethod) {
    process.errorMethodInstalled = false;
    SetVariableInProcess("ERROR", TypedValue::Longint(gLanguageError));
    gLanguageError = kNoErr;
  }
  if (gTraceHook) {
    HostHookBlock block{.request = HostRequest::kRunMethod, .methodId = method.methodId};
    if (context.parameters) {
      block.request = HostRequest::kRunMethodWithParameters;
      block.parameters = run.parameters;
    }
    gTraceHook(block);
  } else {
    ExecuteMethod(method, run);
  }
  if (errorMethod && gLanguageError != kErrLeaveMethod && gLanguageError != kErrStopAfterLine &&
      gLanguageError != kErrMethodStopped) {
    process.errorMethodInstalled = true;
  }
  return run.parameters->front();
}

bool MayRunProjectMethod(int16_t index) {
  const std::optional<ProjectMethodEntry> entry = MethodEntry(index);
  return entry && (entry->accessGroup == 0 || UserInGroup(entry->accessGroup));
}

TypedValue CallProjectMethodByNumber(int16_t index, const LineContext& context) {
  const std::optional<ProjectMethodEntry> entry = MethodEntry(index);
  if (!entry) return {};
  if (!MayRunProjectMethod(index)) {
    ReportLanguageError(kMethodAccessClass, kErrAccessRefused);
    return {};
  }
  LanguageState& state = CurrentLanguageState();
  const ScopedValue nesting(state.methodNesting, state.methodNesting + 1);
  return CallMethodChecked(LoadMethodCode(entry->resourceId), context);
}

bool CallMethodByName(std::string_view name) {
  const int16_t index = FindMethodByName(name);
  bool called = false;
  if (index != 0 && MayRunProjectMethod(index)) {
    called = true;
    CallProjectMethodByNumber(index, {});
  }
  gCurrentProcess->errorMethodCode = kNoErr;
  return called;
}

}  // namespace zq
