// The interpreter is not built yet. Code that should run fails with kErrNoInterpreter.

#include "language/interpreter.h"
#include "language/opened_resources.h"

namespace zq {

void RaiseRuntimeError(Error code) {
  constexpr int kNegativeErrorBase = 1000;
  KeepFirstError(gLanguageError, code);
  if (gLanguageError < 0) gLanguageError = Error(kNegativeErrorBase - gLanguageError);
}

TypedValue ExecuteLine(const TokenizedCode& code, LineMode, const LineContext&) {
  if (!code.tokens.empty() || code.hostCode) RaiseRuntimeError(kErrNoInterpreter);
  return {};
}

MethodCode LoadMethodCode(int16_t methodId) { return {.methodId = methodId}; }

TypedValue CallMethodChecked(const MethodCode& method, const LineContext&) {
  if (!method.lines.empty()) RaiseRuntimeError(kErrNoInterpreter);
  return {};
}

bool MayRunProjectMethod(int16_t) { return false; }

TypedValue CallProjectMethodByNumber(int16_t, const LineContext&) {
  RaiseRuntimeError(kErrNoInterpreter);
  return {};
}

bool CallMethodByName(std::string_view) { return false; }

std::optional<TokenizedCode> EditFormula(const TokenizedCode&, int) { return std::nullopt; }

// Only methods open such files.
void UseOpenedResourceFile() {}

}  // namespace zq
