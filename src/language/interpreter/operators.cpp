// The operators. Operands are first brought to a common kind (a real faces a longint as a real, a
// string faces a text as a text, the bit operators work on longints), then the rule of the left
// operand's kind applies. Whole-number division and remainder by 0 give 0 rather than trapping.

#include "language/interpreter/operators.h"

#include <cmath>
#include <limits>

#include "foundation/numbers/real_math.h"
#include "foundation/text/date_record.h"
#include "foundation/text/text_compare.h"

namespace zq {
namespace {

using Op = OperatorCode;
using enum ValueKind;

// The result of a comparison operator for the order of the left operand against the right;
// nothing for another operator.
std::optional<bool> Comparison(Op code, int sign) {
  // The sign is that of left against right, so -1 with kLessOrEqual gives true. Rules ask here
  // first, and the empty answer sends them on to their own switch of arithmetic operators.
  switch (code) {
    case Op::kLess: return sign < 0;
    case Op::kGreater: return sign > 0;
    case Op::kEqual: return sign == 0;
    case Op::kNotEqual: return sign != 0;
    case Op::kLessOrEqual: return sign <= 0;
    case Op::kGreaterOrEqual: return sign >= 0;
    default: return std::nullopt;
  }
}

// Compares rather than subtracts, because a difference could overflow: -2147483648 less 1 does not
// fit in 32 bits, yet its order is plainly -1.
template <class T>
int SignOf(T left, T right) {
  return left < right ? -1 : left > right ? 1 : 0;
}

// Keeps the low 32 bits, so a longint result wraps round: 2147483647 + 1 arrives as 2147483648 and
// leaves as -2147483648. The arithmetic callers widen to 64 bits first, where the sum, difference
// or product of two longints fits.
int32_t Wrap(int64_t number) { return static_cast<int32_t>(static_cast<uint32_t>(number)); }

// Whole-number division and remainder, 0 where the machine would trap.
template <class T>
T Quotient(T left, T right) {
  // The lowest number divided by -1 has no positive counterpart in the type, so it is answered
  // with 0, as a zero divisor is. Other quotients are cut towards zero: -7 by 2 gives -3.
  if (right == 0 || (left == std::numeric_limits<T>::min() && right == -1)) return 0;
  return left / right;
}
template <class T>
T Remainder(T left, T right) {
  // Every whole number leaves 0 when divided by -1, so answering early changes no result and keeps
  // the lowest number away from the trapping case. The sign follows the left operand: -7 by 3
  // leaves -1.
  if (right == 0 || right == -1) return 0;
  return left % right;
}

Error RealRule(double left, double right, Op code, TypedValue& result) {
  // The outcome carries either a truth or a real, and isBoolean says which one to read. On an
  // error the result is left untouched.
  const RealOutcome outcome = CombineReals(left, right, code);
  if (outcome.error == kNoErr) {
    result =
        outcome.isBoolean ? TypedValue::Boolean(outcome.truth) : TypedValue::Real(outcome.real);
  }
  return outcome.error;
}

Error LongRule(int32_t left, int32_t right, Op code, TypedValue& result) {
  if (const std::optional<bool> truth = Comparison(code, SignOf(left, right))) {
    result = TypedValue::Boolean(*truth);
    return kNoErr;
  }
  // The bit operators work on the unsigned pattern, so a sign bit has no special meaning to them
  // and shifts are well defined.
  const uint32_t bits = static_cast<uint32_t>(left);
  // The bit number is taken modulo 32, since a shift by 32 or more is undefined: 33 names bit 1,
  // and -1 names bit 31.
  const uint32_t bit = 1u << (right & 31);
  switch (code) {
    case Op::kPlus: result = TypedValue::Longint(Wrap(int64_t{left} + right)); return kNoErr;
    case Op::kMinus: result = TypedValue::Longint(Wrap(int64_t{left} - right)); return kNoErr;
    case Op::kTimes: result = TypedValue::Longint(Wrap(int64_t{left} * right)); return kNoErr;
    // Division of longints gives a real, 7 by 2 being 3.5; kLongDivide is the operator that stays
    // whole. A zero divisor is not caught here as Quotient catches it, and gives an infinity or
    // not a number.
    case Op::kDivide: result = TypedValue::Real(double(left) / double(right)); return kNoErr;
    case Op::kPower: result = TypedValue::Real(PowerReal(left, right)); return kNoErr;
    case Op::kAnd: result = TypedValue::Longint(Wrap(bits & uint32_t(right))); return kNoErr;
    case Op::kOr: result = TypedValue::Longint(Wrap(bits | uint32_t(right))); return kNoErr;
    case Op::kExclusiveOr:
      result = TypedValue::Longint(Wrap(bits ^ uint32_t(right)));
      return kNoErr;
    case Op::kLongDivide: result = TypedValue::Longint(Quotient(left, right)); return kNoErr;
    case Op::kModulo: result = TypedValue::Longint(Remainder(left, right)); return kNoErr;
    // Zeros come in from the left, so a negative number does not keep its sign: -1 shifted right
    // by 1 gives 2147483647.
    case Op::kShiftRight: result = TypedValue::Longint(Wrap(bits >> (right & 31))); return kNoErr;
    case Op::kShiftLeft: result = TypedValue::Longint(Wrap(bits << (right & 31))); return kNoErr;
    case Op::kSetBit: result = TypedValue::Longint(Wrap(bits | bit)); return kNoErr;
    case Op::kClearBit: result = TypedValue::Longint(Wrap(bits & ~bit)); return kNoErr;
    case Op::kTestBit: result = TypedValue::Boolean((bits & bit) != 0); return kNoErr;
    default: return kErrNumberOperator;
  }
}

// Takes two times. A sum, difference, whole quotient or remainder is again a time, while a plain
// quotient, product or power is a real, so a large product does not wrap.
Error TimeRule(int32_t left, int32_t right, Op code, TypedValue& result) {
  if (const std::optional<bool> truth = Comparison(code, SignOf(left, right))) {
    result = TypedValue::Boolean(*truth);
    return kNoErr;
  }
  switch (code) {
    case Op::kPlus: result = TypedValue::Time(Wrap(int64_t{left} + right)); return kNoErr;
    case Op::kMinus: result = TypedValue::Time(Wrap(int64_t{left} - right)); return kNoErr;
    case Op::kDivide: result = TypedValue::Real(double(left) / double(right)); return kNoErr;
    case Op::kTimes: result = TypedValue::Real(double(left) * double(right)); return kNoErr;
    case Op::kPower: result = TypedValue::Real(PowerReal(left, right)); return kNoErr;
    case Op::kLongDivide: result = TypedValue::Time(Quotient(left, right)); return kNoErr;
    case Op::kModulo: result = TypedValue::Time(Remainder(left, right)); return kNoErr;
    default: return kErrNumberOperator;
  }
}

// Signed overflow is undefined, so the work is done on unsigned numbers, which wrap modulo 2 to
// the 64th. Any code other than plus and minus multiplies, so callers must pass just those three
// operators.
int64_t WrapAdd(int64_t a, int64_t b, Op code) {
  const uint64_t x = static_cast<uint64_t>(a), y = static_cast<uint64_t>(b);
  return static_cast<int64_t>(code == Op::kPlus ? x + y : code == Op::kMinus ? x - y : x * y);
}

Error Int64Rule(int64_t left, int64_t right, Op code, TypedValue& result) {
  if (const std::optional<bool> truth = Comparison(code, SignOf(left, right))) {
    result = TypedValue::Boolean(*truth);
    return kNoErr;
  }
  switch (code) {
    case Op::kPlus:
    case Op::kMinus:
    case Op::kTimes: result = TypedValue::Int64(WrapAdd(left, right, code)); return kNoErr;
    // Both division operators stay whole here, unlike LongRule: 7 by 2 gives 3 with either.
    case Op::kDivide:
    case Op::kLongDivide: result = TypedValue::Int64(Quotient(left, right)); return kNoErr;
    case Op::kModulo: result = TypedValue::Int64(Remainder(left, right)); return kNoErr;
    case Op::kPower:
      // The power is worked out in doubles, so a result beyond 2 to the 53rd may already be
      // rounded before it is brought back to a whole number.
      result = TypedValue::Int64(SaturateToInt64(PowerReal(double(left), double(right))));
      return kNoErr;
    default: return kErrNumberOperator;
  }
}

TypedValue JoinedText(std::string_view left, std::string_view right) {
  std::string joined;
  joined.reserve(std::min(kMaxOperatorText, left.size() + right.size()));
  // The left text is cut to the limit first, so the room left for the right one cannot go below
  // zero and turn into a huge unsigned count. With a limit of 10, texts of 8 and 5 bytes would
  // give 8 and then 2.
  joined.append(left.substr(0, kMaxOperatorText));
  joined.append(right.substr(0, kMaxOperatorText - joined.size()));
  return TypedValue::Text(joined);
}

Error TextRule(std::string_view left, std::string_view right, Op code, TypedValue& result) {
  if (code == Op::kPlus) {
    result = JoinedText(left, right);
    return kNoErr;
  }
  // Joining has been dealt with above, so an operator that is not a comparison is an error here.
  // The texts are compared before that is known.
  const std::optional<bool> truth = Comparison(code, ToSign(CompareTextByCollation(left, right)));
  if (!truth) return kErrTextOperator;
  result = TypedValue::Boolean(*truth);
  return kNoErr;
}

// Two strings: equality honours the wildcard in the right one, and a short join stays a string.
Error StringRule(std::string_view left, std::string_view right, Op code, TypedValue& result) {
  constexpr size_t kMaxJoinedString = 255;
  if (code == Op::kPlus) {
    const size_t total = left.size() + right.size();
    // The kind of the result depends on the length: a join of 255 bytes is still a string, one of
    // 256 is a text.
    if (total > kMaxJoinedString) return TextRule(left, right, code, result);
    // Two empty strings have a total of 0; the maximum keeps the length passed along with the
    // characters at 1 or more.
    result = TypedValue::String(std::string(left).append(right), std::max<size_t>(total, 1));
    return kNoErr;
  }
  // The same comparison serves the order operators too, and its arguments must not be swapped,
  // since the wildcard counts in the right one.
  const std::optional<bool> truth = Comparison(code, ToSign(CompareTextWildcard(left, right)));
  if (!truth) return kErrTextOperator;
  result = TypedValue::Boolean(*truth);
  return kNoErr;
}

// Whole copies while they fit in a text: a count beyond that fills it, and is never cut to fewer
// bits, which could turn it into a small or negative one.
Error TextRepeat(std::string_view text, double number, Op code, TypedValue& result) {
  if (code != Op::kTimes) return kErrKindsDoNotCombine;
  const int64_t count = RealWholeToLong(number);
  std::string repeated;
  // A zero or negative count gives an empty text. The test for an empty text also protects the
  // division by its size below.
  if (count > 0 && !text.empty()) {
    const int64_t fitting = int64_t(kMaxOperatorText / text.size());
    for (int64_t i = 0; i < std::min(count, fitting); ++i) repeated.append(text);
  }
  result = TypedValue::Text(repeated);
  return kNoErr;
}

Error DateRule(DateRecord left, DateRecord right, Op code, TypedValue& result) {
  switch (code) {
    case Op::kMinus:
      // Two dates give the number of days between them as a real, negative when the left day
      // number is the smaller.
      result = TypedValue::Real(DateToDayNumber(left) - DateToDayNumber(right));
      return kNoErr;
    case Op::kLess:
    case Op::kGreater:
    case Op::kEqual:
    case Op::kNotEqual:
    case Op::kLessOrEqual:
    case Op::kGreaterOrEqual:
      // The optional can be read without a test because the labels above are exactly the operators
      // that Comparison answers. A label added here without a case there would read an empty
      // optional.
      result = TypedValue::Boolean(*Comparison(code, SignOf(left.OrderKey(), right.OrderKey())));
      return kNoErr;
    default: return kErrDateOperator;
  }
}

// The number may stand on either side; it is always what is added or taken away.
Error DateNumber(DateRecord date, double days, Op code, TypedValue& result) {
  // Dispatch passes the date first whichever side it stood on, so 5 - date gives the same as date
  // - 5.
  if (code != Op::kPlus && code != Op::kMinus) return kErrKindsDoNotCombine;
  const double base = DateToDayNumber(date);
  result = TypedValue::Date(DayNumberToDate(code == Op::kPlus ? base + days : base - days));
  return kNoErr;
}

// Both operands have their values by now, so kAnd and kOr skip nothing. Booleans have equality but
// no order, and kLess on them is an error.
Error BooleanRule(bool left, bool right, Op code, TypedValue& result) {
  switch (code) {
    case Op::kEqual: result = TypedValue::Boolean(left == right); return kNoErr;
    case Op::kNotEqual: result = TypedValue::Boolean(left != right); return kNoErr;
    case Op::kAnd: result = TypedValue::Boolean(left && right); return kNoErr;
    case Op::kOr: result = TypedValue::Boolean(left || right); return kNoErr;
    default: return kErrBooleanOperator;
  }
}

// Decides when EvaluateOperator turns reals into longints. kAnd and kOr are also boolean
// operators, which does no harm, as that step leaves operands of other kinds alone.
bool IsBitOperator(Op code) {
  switch (code) {
    case Op::kAnd:
    case Op::kOr:
    case Op::kExclusiveOr:
    case Op::kShiftRight:
    case Op::kShiftLeft:
    case Op::kSetBit:
    case Op::kClearBit:
    case Op::kTestBit: return true;
    default: return false;
  }
}

// Integers need no mention, since EvaluateOperator has made longints of them before Dispatch asks.
bool IsRealOrLong(const TypedValue& value) { return value.Is(kReal) || value.Is(kLongint); }

// Both operands in the kinds in which a rule takes them. A converted operand lives in a scratch
// value, so that operands that need no conversion are never copied.
class Operands {
 public:
  // Holds pointers to the caller's values, which must outlive this object. A copy of it would
  // still point into the scratch values of the first one, so it is passed by reference.
  Operands(const TypedValue& left, const TypedValue& right) : l(&left), r(&right) {}
  // The new value comes in complete, so it may be built from the operand being replaced, even when
  // that already lives in the scratch value.
  void ReplaceLeft(TypedValue value) { l = &(leftScratch_ = std::move(value)); }
  void ReplaceRight(TypedValue value) { r = &(rightScratch_ = std::move(value)); }

  const TypedValue* l;
  const TypedValue* r;

 private:
  TypedValue leftScratch_;
  TypedValue rightScratch_;
};

// Each branch keeps the kind, so at most one applies; other kinds stay as they are. The lowest
// longint or 64-bit number wraps back to itself.
void Negate(TypedValue& value) {
  if (value.Is(kReal)) value = TypedValue::Real(-value.AsReal());
  if (value.Is(kLongint)) value = TypedValue::Longint(Wrap(-int64_t{value.AsLong()}));
  if (value.Is(kInt64)) value = TypedValue::Int64(WrapAdd(0, value.AsInt64(), Op::kMinus));
}

// A string facing an operand that is not one takes part as a text of the same characters.
TypedValue StringValueToText(const TypedValue& string) { return TypedValue::Text(string.AsText()); }

// Values other than reals and integers come back unchanged, so a caller need not know that a
// conversion applies.
TypedValue AsLongint(const TypedValue& value) {
  if (value.Is(kReal)) return TypedValue::Longint(RealToLong(value.AsReal()));
  if (value.Is(kInteger)) return TypedValue::Longint(value.AsLong());
  return value;
}

Error Dispatch(const Operands& o, Op code, TypedValue& result) {
  const TypedValue& l = *o.l;
  const TypedValue& r = *o.r;
  // Relies on the conversions made by EvaluateOperator: the cases read operands in kinds which are
  // certain only after them.
  switch (l.Kind()) {
    case kReal:
      if (r.Is(kReal) || r.Is(kLongint)) return RealRule(l.AsReal(), r.AsReal(), code, result);
      if (r.Is(kInt64)) return RealRule(l.AsReal(), double(r.AsInt64()), code, result);
      // A number may stand on either side of a text, so 3 * "ab" gives what "ab" * 3 does. A
      // longint on the left arrives here as a real.
      if (r.Is(kText)) return TextRepeat(r.AsText(), l.AsReal(), code, result);
      if (r.Is(kDate)) return DateNumber(r.AsDate(), l.AsReal(), code, result);
      if (r.Is(kTime)) return RealRule(l.AsReal(), r.AsReal(), code, result);
      if (r.Is(kPicture)) return PictureNumberOperator(r, l.AsReal(), code, result);
      return kErrKindsDoNotCombine;
    case kLongint:  // the right operand is a longint too, or the left one was made another kind
      return LongRule(l.AsLong(), r.AsLong(), code, result);
    case kTime:
      if (r.Is(kTime)) return TimeRule(l.AsLong(), r.AsLong(), code, result);
      // A time facing a plain number is worked out as a real and gives one: a time holding 60 plus
      // the longint 1 is the real 61, not a time.
      if (IsRealOrLong(r)) return RealRule(l.AsReal(), r.AsReal(), code, result);
      return kErrKindsDoNotCombine;
    case kText:
      if (r.Is(kText)) return TextRule(l.AsText(), r.AsText(), code, result);
      if (IsRealOrLong(r)) return TextRepeat(l.AsText(), r.AsReal(), code, result);
      return kErrKindsDoNotCombine;
    case kString:  // facing a string; otherwise it was made a text
      return StringRule(l.AsText(), r.AsText(), code, result);
    case kDate:
      if (r.Is(kDate)) return DateRule(l.AsDate(), r.AsDate(), code, result);
      if (IsRealOrLong(r)) return DateNumber(l.AsDate(), r.AsReal(), code, result);
      return kErrKindsDoNotCombine;
    case kBoolean:
      if (r.Is(kBoolean)) return BooleanRule(l.AsBoolean(), r.AsBoolean(), code, result);
      return kErrKindsDoNotCombine;
    case kPointer:
      if (r.Is(kPointer) && (code == Op::kEqual || code == Op::kNotEqual)) {
        const bool same = SameReference(*l.AsPointer(), *r.AsPointer());
        // Turns the answer round for kNotEqual: for the same reference, true == false gives false.
        result = TypedValue::Boolean(same == (code == Op::kEqual));
        return kNoErr;
      }
      return kErrKindsDoNotCombine;
    case kPicture:
      if (r.Is(kPicture)) return PictureOperator(l, r, code, result);
      if (IsRealOrLong(r)) return PictureNumberOperator(l, r.AsReal(), code, result);
      return kErrKindsDoNotCombine;
    case kInt64:
      if (r.Is(kInt64)) return Int64Rule(l.AsInt64(), r.AsInt64(), code, result);
      // The longint is widened to 64 bits. The opposite order needs no case, since a longint on
      // the left has already been made a 64-bit number.
      if (r.Is(kLongint)) return Int64Rule(l.AsInt64(), r.AsLong(), code, result);
      return kErrKindsDoNotCombine;
    default: return kErrKindsDoNotCombine;
  }
}

}  // namespace

RealOutcome CombineOtherReals(double left, double right, OperatorCode code) {
  switch (code) {
    // Not a number is equal to nothing, itself included, and neither below nor above anything.
    case Op::kEqual: return {.isBoolean = true, .truth = RealsEqual(left, right)};
    // Written as the opposite of equality, so not a number differs from everything, itself
    // included.
    case Op::kNotEqual: return {.isBoolean = true, .truth = !RealsEqual(left, right)};
    case Op::kLess: return {.isBoolean = true, .truth = left < right};
    case Op::kGreater: return {.isBoolean = true, .truth = left > right};
    case Op::kLessOrEqual: return {.isBoolean = true, .truth = left <= right};
    case Op::kGreaterOrEqual: return {.isBoolean = true, .truth = left >= right};
    case Op::kPlus: return {.real = left + right};
    case Op::kMinus: return {.real = left - right};
    case Op::kDivide: return {.real = left / right};
    case Op::kTimes: return {.real = left * right};
    case Op::kPower: return {.real = PowerReal(left, right)};
    // Rounds downward, where Quotient cuts towards zero: -7 by 2 is -3.5 and gives -4 for reals,
    // but -3 for longints.
    case Op::kLongDivide: return {.real = TbxIntegerPart(left / right, RoundingMode::kDownward)};
    // Both reals become longints first, so fractions take no part in the remainder. A divisor that
    // converts to 0 or -1 gives 0.
    case Op::kModulo: return {.real = double(Remainder(RealToLong(left), RealToLong(right)))};
    default: return {.error = kErrNumberOperator};
  }
}

Error EvaluateOperator(const TypedValue& left, const TypedValue& right, OperatorCode code,
                       TypedValue& result, bool negate) {
  // The result is cleared before the operands are read, so it must not be the same object as
  // either of them.
  result = {};
  Operands o(left, right);
  // Integers become longints before anything else, so neither Negate nor the rules need a case for
  // them.
  if (left.Is(kInteger)) o.ReplaceLeft(AsLongint(left));
  if (right.Is(kInteger)) o.ReplaceRight(AsLongint(right));
  if (negate) {
    // Negates a copy, because the right operand may still be the caller's own value.
    TypedValue negated = *o.r;
    Negate(negated);
    o.ReplaceRight(std::move(negated));
  }
  // This is how the first operand of an expression gets in: the undefined start times the operand
  // gives the operand. It comes after the negation, so a leading minus is already applied.
  if (o.l->IsUndefined() && code == Op::kTimes) {
    AssignValue(*o.r, result);
    return kNoErr;
  }
  // Must come before the widening below: with two reals both sides turn into longints here, and
  // the left one is then not made a real again.
  if (IsBitOperator(code)) {
    if (o.l->Is(kReal)) o.ReplaceLeft(AsLongint(*o.l));
    if (o.r->Is(kReal)) o.ReplaceRight(AsLongint(*o.r));
  }
  if (o.l->Is(kLongint) && !o.r->Is(kLongint)) {
    // A longint on the left takes the 64-bit kind when facing one, and otherwise becomes a real
    // even before a date, text or picture. Dispatch can therefore leave those pairs to its real
    // case.
    o.ReplaceLeft(o.r->Is(kInt64) ? TypedValue::Int64(o.l->AsLong())
                                  : TypedValue::Real(o.l->AsLong()));
  } else if (o.l->Is(kInt64) && !o.r->Is(kInt64) && !o.r->Is(kLongint)) {
    o.ReplaceLeft(TypedValue::Real(double(o.l->AsInt64())));
  }
  // True when exactly one side is a string, so one of the two replacements runs. Two strings stay
  // as they are and keep the wildcard rule.
  if (o.l->Is(kString) != o.r->Is(kString)) {
    if (o.l->Is(kString)) o.ReplaceLeft(StringValueToText(*o.l));
    if (o.r->Is(kString)) o.ReplaceRight(StringValueToText(*o.r));
  }
  const Error error = Dispatch(o, code, result);
  // Whatever a rule may have left in the result is dropped, so a failure gives an undefined value
  // along with its error.
  if (error) result = {};
  return error;
}

bool SameReference(const ValuePointer& a, const ValuePointer& b) {
  // A field and a variable are never the same reference. Past this test both hold the same
  // alternative, so reading b as the kind found in a cannot throw.
  if (a.index() != b.index()) return false;
  if (const auto* field = std::get_if<FieldReference>(&a)) {
    return *field == std::get<FieldReference>(b);
  }
  const VariableRef& x = std::get<VariableRef>(a);
  const VariableRef& y = std::get<VariableRef>(b);
  // Two elements of one array are different references, as are variables of the same name in
  // different scopes. Names are compared by the rule for tokens rather than byte for byte, and
  // last, after the cheaper tests.
  return x.scope == y.scope && x.elementIndex == y.elementIndex &&
         CompareTokenText(x.name, y.name) == TextOrder::kEqual;
}

}  // namespace zq
