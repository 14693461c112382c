#pragma once

#include "language/tokens/tokenized_code.h"
#include "language/values/typed_value.h"
#include "platform/system/error.h"

// The operators of the language on two values. There is no precedence: the evaluator combines
// each operand with the running result as it comes, starting from an undefined result and "*".

namespace zq {

inline constexpr Error kErrBooleanOperator{11};
inline constexpr Error kErrNumberOperator{12};
inline constexpr Error kErrTextOperator{13};
inline constexpr Error kErrDateOperator{14};  // also two pictures
inline constexpr Error kErrKindsDoNotCombine{15};

// Texts that operators build stop at this length.
inline constexpr size_t kMaxOperatorText = 32000;

// The result is always written, undefined first. With `negate` the right operand is negated
// before it is used (a unary minus). Numbers never allocate.
[[nodiscard]] Error EvaluateOperator(const TypedValue& left, const TypedValue& right,
                                     OperatorCode code, TypedValue& result, bool negate = false);

// The rule of two reals, for code that carries numbers outside the value type: a real, or a
// boolean for a comparison, or the error that EvaluateOperator gives for the operator.
struct RealOutcome {  // small enough to come back in registers
  double real = 0;
  Error error = kNoErr;
  bool isBoolean = false;
  bool truth = false;
};
// CombineReals for the operators that a loop does not run at every pass.
RealOutcome CombineOtherReals(double left, double right, OperatorCode code);
// The four sums and the two strict comparisons are here, where a caller's loop takes them
// without a call. Not a number is neither below nor above another number.
inline RealOutcome CombineReals(double left, double right, OperatorCode code) {
  switch (code) {
    case OperatorCode::kPlus: return {.real = left + right};
    case OperatorCode::kMinus: return {.real = left - right};
    case OperatorCode::kTimes: return {.real = left * right};
    case OperatorCode::kDivide: return {.real = left / right};
    case OperatorCode::kLess: return {.isBoolean = true, .truth = left < right};
    case OperatorCode::kGreater: return {.isBoolean = true, .truth = left > right};
    default: return CombineOtherReals(left, right, code);
  }
}

// Whether two pointers lead to the same field, or to the same variable and element.
bool SameReference(const ValuePointer& a, const ValuePointer& b);

// Pictures and numbers, and two pictures; the left operand is a picture, or the right one when
// the left is a number.
[[nodiscard]] Error PictureNumberOperator(const TypedValue& picture, double number,
                                          OperatorCode code, TypedValue& result);
[[nodiscard]] Error PictureOperator(const TypedValue& left, const TypedValue& right,
                                    OperatorCode code, TypedValue& result);

}  // namespace zq
