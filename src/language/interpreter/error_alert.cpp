// Every language error ends here. The first error is kept until the interpreter clears it; the
// alert shows it unless the process has an error method or shows no errors, and Continue takes it
// back so that the method goes on.

#include "language/interpreter/error_alert.h"

#include "foundation/resources/indexed_strings.h"
#include "language/interpreter/evaluator.h"
#include "language/interpreter/language_state.h"
#include "language/tokens/detokenizer.h"
#include "language/values/host.h"
#include "storage/users/users.h"

namespace zq {
namespace {

constexpr ResourceId kPositiveErrorTexts = 29;
constexpr ResourceId kOtherErrorTexts = 35;
constexpr ResourceId kArgumentMessage = 142;
constexpr ResourceId kArgumentKindNames = 143;
constexpr int kArgumentsOpening = 3;
constexpr int kArgumentsClosing = 4;
constexpr int kArgumentsSeparator = 5;
constexpr int kNegativeErrorBase = 1000;

// The number that is kept of a code: a negative code n as 1000 - n.
Error KeptNumber(Error code) { return code < 0 ? Error(kNegativeErrorBase - code) : code; }

Str255 MessageOf(Error code, std::span<const uint8_t> argumentKinds) {
  if (argumentKinds.empty()) {
    return code <= 0 ? GetIndexedString(kOtherErrorTexts, -code)
                     : GetIndexedString(kPositiveErrorTexts, code);
  }
  Str255 message = GetIndexedString(kArgumentMessage, kArgumentsOpening);
  for (size_t i = 0; i < argumentKinds.size(); ++i) {
    if (i > 0) message += GetIndexedString(kArgumentMessage, kArgumentsSeparator);
    message += GetIndexedString(kArgumentKindNames, argumentKinds[i]);
  }
  message += GetIndexedString(kArgumentMessage, kArgumentsClosing);
  return message;
}

}  // namespace

void WidenSelection(ErrorAlert& alert) {
  if (alert.selectionStart != alert.selectionEnd) return;
  if (alert.line.size() > alert.selectionEnd + 2) {
    ++alert.selectionEnd;
  } else if (alert.selectionStart > 0) {
    --alert.selectionStart;
  }
}

void ShowRuntimeErrorAlert(Error error, const TokenizedCode* line, int32_t position,
                           std::span<const uint8_t> argumentKinds) {
  if (gLanguageError != kNoErr) {
    gLanguageError = KeptNumber(gLanguageError);
    return;
  }
  LanguageState& state = CurrentLanguageState();
  gLanguageError = KeptNumber(error);
  if (gCurrentProcess->errorMethodInstalled || !state.showErrors || state.alertsSuppressed != 0 ||
      !gErrorAlertRunner || gCurrentProcess->abortRequested) {
    return;
  }
  ErrorAlert alert{.message = MessageOf(error, argumentKinds)};
  if (line && !line->hostCode) {
    const DetokenizedLine text =
        DetokenizeLine(*line, nullptr, position < 0 ? kNoMark : static_cast<size_t>(position));
    alert.line = text.text;
    if (text.markStart != kNoMark) {
      alert.selectionStart = text.markStart;
      alert.selectionEnd = text.markStart + text.markLength;
    }
    WidenSelection(alert);
  }
  const bool designer = UserInStructureGroup() && !gTraceHook;
  alert.traceEnabled = alert.editEnabled = designer && !state.noInterrupt;
  alert.continueEnabled = !state.noInterrupt;
  alert.editEnabled = alert.editEnabled && state.codeAsTextNesting == 0;

  switch (gErrorAlertRunner(alert)) {
    case ErrorAlertChoice::kContinue:
    case ErrorAlertChoice::kTrace: gLanguageError = kNoErr; break;
    case ErrorAlertChoice::kEdit: gEditRequested = true; break;
    case ErrorAlertChoice::kNone: break;
  }
}

// Where the line is known, at the token that the evaluator was reading.
void RaiseRuntimeError(Error code) {
  const LineContext* line = gLineContext;
  ShowRuntimeErrorAlert(code, line ? line->code : nullptr,
                        line && line->code ? static_cast<int32_t>(line->position) : -1);
}

}  // namespace zq
