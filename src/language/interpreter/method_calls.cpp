// Calls of project methods from a line. The arguments are evaluated into the parameter slots of
// the call (slot 0 takes the result), and the method runs in the caller's records.

#include "language/interpreter/evaluator.h"
#include "language/interpreter/language_state.h"
#include "language/tokens/method_table.h"
#include "language/values/host.h"
#include "shell/reporting/errors.h"

namespace zq {
namespace {

using enum TokenKind;

constexpr Error kErrAccessRefused{-9991};
constexpr ErrorClassIndex kMethodAccessClass{63};

}  // namespace

void Evaluator::EvaluateMethodCall(const Token& token, TypedValue& result) {
  result = {};
  const int16_t index = FindMethodByName(token.text);
  if (index == 0) return RaiseEvalError(kErrUnknownMethod);
  if (!MayRunProjectMethod(index)) {
    return ReportLanguageError(kMethodAccessClass, kErrAccessRefused);
  }
  std::vector<TypedValue> parameters(1);
  if (PeekToken().kind == kOpenParenthesis) {
    NextToken();
    if (PeekToken().kind == kCloseParenthesis) {
      NextToken();
    } else {
      do {
        TypedValue& slot = parameters.emplace_back();
        Evaluate(slot);
        HandPointerToHook(slot);
        slot.flag = 0;
      } while (!Failed() && endedBySeparator);
    }
  }
  if (Failed()) return;
  LineContext context = line_;
  context.parameters = &parameters;
  LanguageState& state = CurrentLanguageState();
  {
    const ScopedValue nesting(state.methodNesting, state.methodNesting + 1);
    CallMethodChecked(LoadMethodCode(MethodEntry(index)->resourceId), context);
  }
  gLineContext = &line_;
  std::swap(result, parameters.front());
  result.flag = 0;
}

}  // namespace zq
