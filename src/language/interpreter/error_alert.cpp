// Every language error ends here. The first error is kept until the interpreter clears it; the
// alert shows it unless the process has an error method or shows no errors, and Continue takes it
// back so that the method goes on.

#include "language/interpreter/error_alert.h"

#include "foundation/resources/indexed_strings.h"
#include "language/interpreter/evaluator.h"
#include "language/interpreter/language_state.h"
#include "language/tokens/detokenizer.h"
#include "language/values/host.h"
#include "storage/structure/structure.h"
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
// What the alert shows in place of the failing line when only a host of compiled code knows it.
constexpr ResourceId kHostLineTexts = 164;
constexpr int kFailingMethodLead = 3;
constexpr int kFailingLineLead = 4;
constexpr char kTableNameMark = '^';

// The number that is kept of a code: a negative code n as 1000 - n.
Error KeptNumber(Error code) { return code < 0 ? Error(kNegativeErrorBase - code) : code; }

// The table's name in place of the first mark, when there are both.
Str255 WithTableName(const Str255& text, int table) {
  const size_t mark = text.View().find(kTableNameMark);
  if (table == 0 || mark == std::string_view::npos) return text;
  Str255 named = text.View().substr(0, mark);
  named += TableName(table).View();
  return named += text.View().substr(mark + 1);
}

Str255 MessageOf(Error code, int table, std::span<const uint8_t> argumentKinds) {
  if (argumentKinds.empty()) {
    return code <= 0 ? WithTableName(GetIndexedString(kOtherErrorTexts, -code), table)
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

// The line that failed as the host names it: its method and the line's number.
std::string HostsFailingLine() {
  if (!gTraceHook) return {};
  HostHookBlock block{.request = HostRequest::kNameFailingMethod};
  gTraceHook(block);
  if (block.answerName.empty()) return {};
  return GetIndexedString(kHostLineTexts, kFailingMethodLead).ToString() + block.answerName + '\r' +
         GetIndexedString(kHostLineTexts, kFailingLineLead).ToString() +
         std::to_string(block.answer.value_or(0));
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
                           std::span<const uint8_t> argumentKinds, int table) {
  if (gLanguageError != kNoErr) {
    gLanguageError = KeptNumber(gLanguageError);
    return;
  }
  LanguageState& state = CurrentLanguageState();
  gLanguageError = KeptNumber(error);
  if (gCurrentProcess->errorMethodInstalled || !state.showErrors || state.alertsSuppressed != 0 ||
      !gErrorAlertRunner || gCurrentProcess->abortRequested()) {
    return;
  }
  ErrorAlert alert{.message = MessageOf(error, table, argumentKinds)};
  if (!line || line->hostCode) {
    alert.line = HostsFailingLine();
  } else {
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

// Where the line is known, at the token that the evaluator was reading. Compiled code is known
// only to its host, which the alert asks.
void RaiseRuntimeError(Error code) {
  const LineContext* line = gTraceHook ? nullptr : gLineContext;
  ShowRuntimeErrorAlert(code, line ? line->code : nullptr,
                        line && line->code ? static_cast<int32_t>(line->position) : -1);
}

}  // namespace zq
