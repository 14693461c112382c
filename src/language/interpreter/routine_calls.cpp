// Calls of built-in routines. The arguments are checked against the routine's syntax graph as
// they are read: a value argument is evaluated once and offered to each node in turn, a reference
// argument is read without being evaluated, and an operator argument is one token.

#include <array>

#include "language/dispatch/routine_syntax.h"
#include "language/interpreter/evaluator.h"
#include "language/values/host.h"

namespace zq {
namespace {

using enum TokenKind;
using Kind = ArgumentKind;

// Matches the arguments of a call against the routine's graph of nodes and hands the resulting
// list to DispatchRoutine. CallCommandBySyntax looks up the graph and runs ArgumentParser over it;
// without a graph the arguments are read as plain values. The parser shares one token position
// with the Evaluator and saves and restores it as nodes are tried. The routine's number, result
// and line are put into globals just before the dispatch.
constexpr Error kErrParenthesesRequired{1};
constexpr Error kErrArgumentNotEnded{24};
constexpr Error kErrArgumentsNotEnded{58};
constexpr Error kErrWrongArgument{59};
constexpr uint16_t kIndexedParameter = 65535;

// The operator that each operator kind accepts; 28 takes either of two.
constexpr std::array<OperatorCode, 10> kOperatorOfKind = {
    OperatorCode::kTimes,     OperatorCode::kGreater,        OperatorCode::kLess,
    OperatorCode::kGreaterOrEqual, OperatorCode::kLessOrEqual, OperatorCode::kNotEqual,
    OperatorCode::kAnd,       OperatorCode::kOr,             OperatorCode::kEqual,
    OperatorCode::kPlusMinus};

// The table is indexed by the distance from kStar, so its order has to follow that of the operator
// kinds: kStar gives entry 0, kTimes, and the kind after it entry 1, kGreater. kDirection is
// answered first because it takes two operators and an entry holds one.
bool AcceptsOperator(Kind kind, OperatorCode code) {
  if (kind == Kind::kDirection) {
    return code == OperatorCode::kGreater || code == OperatorCode::kLess;
  }
  return kOperatorOfKind[static_cast<size_t>(kind) - static_cast<size_t>(Kind::kStar)] ==
         code;
}

// Whether a reference can begin at the token: a field, a variable, or a call or parenthesis that
// may give a pointer. At any other the reference does not match, and the node's alternative is
// tried; reading it as an expression would raise an error that ends the walk.
bool MayStartReference(TokenKind kind) {
  switch (kind) {
    case kField:
    case kProcessVariable:
    case kLocalVariable:
    case kInterprocessVariable:
    case kVariableByName:
    case kParameter:
    case kCommand:
    case kProjectMethod:
    case kExternalRoutine:
    case kOpenParenthesis: return true;
    default: return false;
  }
}

// These tests are ranges over ArgumentKind. A new kind has to stand inside the range of its group,
// or EvaluateArgument passes it on to MatchOperator.
bool IsValueKind(Kind kind) { return kind >= Kind::kNumber && kind <= Kind::kDefined; }
bool IsReferenceKind(Kind kind) { return kind >= Kind::kVariable && kind <= Kind::kAnyField; }

// The value as the node's kind takes it; nothing when it does not.
std::optional<TypedValue> Accepted(Kind kind, const TypedValue& value) {
  using enum ValueKind;
  switch (kind) {
    case Kind::kNumber:
      if (value.Is(kTime)) return TypedValue::Real(value.AsReal());
      if (value.Is(kReal) || value.Is(kLongint) || value.Is(kInt64)) return value;
      return std::nullopt;
    case Kind::kReal:
      // Unlike kNumber, this kind turns each number it takes into a real. An Int64 beyond 2 to the
      // 53rd can lose its last digit: 9007199254740993 becomes 9007199254740992.
      if (value.Is(kInt64)) return TypedValue::Real(double(value.AsInt64()));
      if (value.Is(kReal) || value.Is(kLongint) || value.Is(kTime)) {
        return TypedValue::Real(value.AsReal());
      }
      return std::nullopt;
    case Kind::kString:
      if (value.IsText()) return value;
      return std::nullopt;
    case Kind::kText:
      if (value.IsText()) return TypedValue::Text(value.AsText());
      return std::nullopt;
    case Kind::kDate: return value.Is(kDate) ? std::optional(value) : std::nullopt;
    case Kind::kBoolean: return value.Is(kBoolean) ? std::optional(value) : std::nullopt;
    case Kind::kTime: return value.Is(kTime) ? std::optional(value) : std::nullopt;
    case Kind::kPointer: return value.Is(kPointer) ? std::optional(value) : std::nullopt;
    case Kind::kValue: return value;
    // Differs from kValue only in refusing an undefined value.
    case Kind::kDefined: return value.IsUndefined() ? std::nullopt : std::optional(value);
    default: return std::nullopt;
  }
}

// The walk of one call's arguments through the graph.
class ArgumentParser {
 public:
  ArgumentParser(Evaluator& evaluator, const RoutineSyntax& syntax)
      : in_(evaluator), syntax_(syntax) {}

  // False when the call must not be made.
  bool ParseArgumentsBySyntax() {
    // Nodes are numbered from 1 but stored from 0. The walk ends when the next number lies outside
    // the list, as kNoNode does.
    int node = 1;
    const int count = static_cast<int>(syntax_.nodes.size());
    while (node >= 1 && node <= count && !in_.Failed()) {
      const SyntaxNode& current = syntax_.nodes[static_cast<size_t>(node - 1)];
      // Holds the kinds tried since the last match, so that an alert names just those.
      tried_.push_back(static_cast<uint8_t>(current.kind));
      const bool first = node == 1;
      int next = kNoNode;
      if (EvaluateArgument(current.kind, first)) {
        // A node of transition 1 without a nodeA repeats after a match. Given three arguments it
        // matches three times, then fails because the list is closed, and, if it has no
        // alternative and is not optional, goes on to nodeB.
        const bool repeats = current.transition == 1 && current.nodeA == kNoNode;
        next = repeats ? node
               : current.transition == 2 || current.transition == 3 ? current.nodeB
                                                                      : current.nodeA;
        // The argument is used up; a kept value would be offered to the next node a second time.
        kept_.reset();
        tried_.clear();
        if (current.mustEnd && !argumentEnded_) {
          in_.RaiseEvalError(next == kNoNode ? kErrArgumentsNotEnded : kErrArgumentNotEnded);
          return false;
        }
      } else if (current.alternative != kNoNode) {
        // After a failure the ways on have a fixed order: the alternative, the following node for
        // transition 3, the skipping of an optional node, and last the branch for a failure. That
        // branch is nodeB for transition 1 and nodeA for transition 2, the reverse of a match. An
        // optional node is left by the branch of a match, but without repeating.
        next = current.alternative;
      } else if (current.transition == 3) {
        next = node + 1;
      } else if (current.optional) {
        next = current.transition == 2 ? current.nodeB : current.nodeA;
      } else if (current.transition == 1) {
        next = current.nodeB;
      } else if (current.transition == 2) {
        next = current.nodeA;
      } else {
        RaiseSyntaxError();
        return false;
      }
      node = next;
    }
    if (in_.Failed()) return false;
    if (!closed_) {
      // The graph ended before the parenthesis did.
      if (in_.PeekToken().kind != kCloseParenthesis) {
        // The parenthesis can still be open when the last nodes were skipped without reading a
        // token, as with an optional reference and empty parentheses. Anything but the closing
        // token is then an argument too many.
        in_.RaiseEvalError(kErrArgumentsNotEnded);
        return false;
      }
      in_.NextToken();
    }
    return true;
  }

  std::vector<RoutineArgument> arguments;

 private:
  // No node matched: the alert lists the argument kinds that were tried.
  void RaiseSyntaxError() const {
    // This shows the alert itself and does not go through RaiseEvalError; the caller learns of the
    // failure from the false that the walk returns.
    ShowRuntimeErrorAlert(kErrWrongArgument, &in_.Code(),
                          static_cast<int32_t>(in_.ErrorPosition()), tried_);
  }

  bool EvaluateArgument(Kind kind, bool first) {
    in_.endedBySeparator = in_.endedByClose = false;
    argumentEnded_ = false;
    if (kind == Kind::kEnd) {
      // Reads no token: it matches once an earlier argument has taken the closing parenthesis, and
      // never as the first node.
      if (first || !closed_) return false;
      argumentEnded_ = true;
      return true;
    }
    // Past the closing parenthesis the other kinds fail at once, or they would read tokens that
    // follow the call.
    if (closed_) return false;
    if (kind == Kind::kCode) {
      // A value node may already have moved past this argument, so the position returns to its
      // first token. The remaining tokens are passed on unevaluated, as a position with pointers
      // to the code and the line, which must stay alive while the routine uses them. Skipping to
      // the end counts as closing the list, so a following kEnd matches.
      if (kept_) in_.RestoreEvalPosition(keptStart_);
      arguments.push_back(CodeArgument{&in_.Code(), in_.SaveEvalPosition(), &in_.Line()});
      in_.RestoreEvalPosition(in_.Code().tokens.size());
      closed_ = argumentEnded_ = true;
      return true;
    }
    if (IsValueKind(kind)) return MatchValue(kind);
    if (IsReferenceKind(kind)) return MatchReference(kind);
    return MatchOperator(kind);
  }

  bool MatchValue(Kind kind) {
    // Evaluated for the first value node only; later value nodes test the same result, so a method
    // called in the argument is not run again for them.
    if (!kept_) {
      keptStart_ = in_.SaveEvalPosition();
      TypedValue value;
      in_.Evaluate(value);
      keptEnd_ = {in_.SaveEvalPosition(), in_.endedBySeparator, in_.endedByClose};
      kept_ = std::move(value);
    }
    std::optional<TypedValue> accepted = Accepted(kind, *kept_);
    if (!accepted || in_.Failed()) return false;
    // A reference node tried in between has gone back to the start of the argument, so the end
    // found by the evaluation is put back.
    in_.RestoreEvalPosition(keptEnd_.offset);
    EndArgument(keptEnd_.bySeparator, keptEnd_.byClose);
    accepted->flag = 0;
    arguments.emplace_back(std::move(*accepted));
    return true;
  }

  bool MatchReference(Kind kind) {
    // If a value node has evaluated this argument, its tokens are read again from the first one,
    // now as a reference. A failure returns there too.
    const size_t start = kept_ ? keptStart_ : in_.SaveEvalPosition();
    in_.RestoreEvalPosition(start);
    std::optional<RoutineArgument> reference = ReadReference(kind);
    if (!reference || in_.Failed()) {
      in_.RestoreEvalPosition(start);
      return false;
    }
    // EvaluateReference stops before the separator or parenthesis, so it is taken here and
    // recorded as Evaluate would. With any other token the argument has not ended, and a node with
    // mustEnd raises an error.
    const TokenKind next = in_.PeekToken().kind;
    if (next == kSeparator || next == kCloseParenthesis) in_.NextToken();
    EndArgument(next == kSeparator, next == kCloseParenthesis);
    arguments.push_back(std::move(*reference));
    kept_.reset();
    return true;
  }

  std::optional<RoutineArgument> ReadReference(Kind kind) {
    if (kind == Kind::kParameter) {
      const Token token = in_.NextToken();
      if (token.kind != kParameter) return std::nullopt;
      if (gTraceHook) {
        in_.RaiseEvalError(kErrLocalInCompiledMode);
        return std::nullopt;
      }
      int32_t number = token.number;
      if (number == kIndexedParameter) {
        const std::optional<TypedValue> index = in_.ReadBracedIndex();
        const std::optional<int32_t> value = index ? IndexValue(*index) : std::nullopt;
        if (!value) return std::nullopt;
        // The sign tells an indexed parameter from one given by number: index 3 is passed as -3,
        // parameter 3 as 3.
        number = -*value;
      }
      return ParameterReference{static_cast<int16_t>(number)};
    }
    if (!MayStartReference(in_.PeekToken().kind)) return std::nullopt;
    // Pointers are followed here, so the kind is tested against the variable or field they lead
    // to.
    const AssignmentTarget target = in_.EvaluateReference();
    using TargetKind = AssignmentTarget::Kind;
    const bool isField = target.kind == TargetKind::kField;
    const bool isVariable = target.kind == TargetKind::kVariable;
    switch (kind) {
      case Kind::kVariable:
        if (isVariable) return target.variable;
        return std::nullopt;
      case Kind::kField:
        if (isField && target.field.field != 0) return target.field;
        return std::nullopt;
      case Kind::kVariableOrField:
        if (isVariable) return target.variable;
        if (isField && target.field.field != 0) return target.field;
        return std::nullopt;
      case Kind::kTableField:
        // Field number 0 stands for the table itself: this kind takes a table or one of its
        // fields, kTable the table alone, and kField a field alone.
        if (isField && target.field.table != 0) return target.field;
        return std::nullopt;
      case Kind::kTable:
        if (isField && target.field.table != 0 && target.field.field == 0) return target.field;
        return std::nullopt;
      default:
        if (isField) return target.field;
        return std::nullopt;
    }
  }

  bool MatchOperator(Kind kind) {
    const size_t start = in_.SaveEvalPosition();
    const Token token = in_.NextToken();
    const auto code = static_cast<OperatorCode>(token.number);
    if (token.kind != kOperator || !AcceptsOperator(kind, code)) {
      in_.RestoreEvalPosition(start);
      return false;
    }
    const TokenKind next = in_.PeekToken().kind;
    if (next == kSeparator || next == kCloseParenthesis) in_.NextToken();
    EndArgument(next == kSeparator, next == kCloseParenthesis);
    if (code == OperatorCode::kTimes) {
      arguments.emplace_back(StarArgument());
    } else {
      arguments.emplace_back(OperatorArgument{code});
    }
    kept_.reset();
    return true;
  }

  void EndArgument(bool bySeparator, bool byClose) {
    in_.endedBySeparator = bySeparator;
    in_.endedByClose = byClose;
    argumentEnded_ = bySeparator || byClose;
    // Stays set once the list is closed, while argumentEnded_ describes the latest argument alone.
    closed_ = closed_ || byClose;
  }

  struct End {
    size_t offset = 0;
    bool bySeparator = false;
    bool byClose = false;
  };

  Evaluator& in_;
  const RoutineSyntax& syntax_;
  std::vector<uint8_t> tried_;
  std::optional<TypedValue> kept_;
  size_t keptStart_ = 0;
  End keptEnd_;
  bool closed_ = false;
  bool argumentEnded_ = false;
};

// Without a syntax, every argument is a value.
std::vector<RoutineArgument> ReadValueArguments(Evaluator& in) {
  std::vector<RoutineArgument> arguments;
  if (in.PeekToken().kind != kOpenParenthesis) return arguments;
  in.NextToken();
  // Empty parentheses are handled before the loop, which evaluates an expression before it looks
  // for an end.
  if (in.PeekToken().kind == kCloseParenthesis) {
    in.NextToken();
    return arguments;
  }
  do {
    TypedValue value;
    in.Evaluate(value);
    value.flag = 0;
    arguments.emplace_back(std::move(value));
  } while (!in.Failed() && in.endedBySeparator);
  return arguments;
}

}  // namespace

void Evaluator::CallCommandBySyntax(int number, TypedValue& result) {
  result = {};
  const RoutineSyntax* syntax = FindRoutineSyntax(number);
  std::vector<RoutineArgument> arguments;
  if (!syntax) {
    arguments = ReadValueArguments(*this);
  } else if (!syntax->nodes.empty()) {
    // A syntax with no nodes reads nothing, not even a parenthesis. For one with nodes, absent
    // parentheses mean no arguments unless the syntax requires them.
    if (PeekToken().kind == kOpenParenthesis) {
      NextToken();
      ArgumentParser parser(*this, *syntax);
      if (!parser.ParseArgumentsBySyntax()) return;
      arguments = std::move(parser.arguments);
    } else if (syntax->parenthesesRequired) {
      return RaiseEvalError(kErrParenthesesRequired);
    }
  }
  // ReadValueArguments returns what it had read when an error struck, and such a list must not be
  // dispatched.
  if (Failed()) return;
  // Set after the arguments are read, because an argument can hold a routine call of its own,
  // which sets the same globals.
  gRoutineNumber = static_cast<int16_t>(number);
  gRoutineResult = &result;
  gRoutineCallFlags = 0;
  gLineContext = &line_;
  DispatchRoutine(std::span(arguments));
  gLineContext = &line_;
}

void Evaluator::CommandStatement(int number) {
  TypedValue result;
  CallCommandBySyntax(number, result);
}

}  // namespace zq
