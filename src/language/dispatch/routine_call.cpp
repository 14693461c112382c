// The routine table and the dispatcher. The table has one entry for each routine number; the
// routines above the language fill it at start-up, and a number that nobody filled does nothing.
// After every call the dispatcher animates the busy cursor, tells a host of a pending error and
// checks the time slice.

#include "language/dispatch/routine_call.h"

#include <array>

#include "foundation/settings/cust_settings.h"
#include "language/interpreter/language_state.h"
#include "language/language_error.h"
#include "language/values/host.h"
#include "language/values/variables.h"
#include "platform/system/clock.h"
#include "shell/process/scheduler.h"
#include "shell/reporting/errors.h"
#include "shell/windows/animated_cursor.h"
#include "shell/windows/tool_bar.h"
#include "storage/access/transactions.h"

namespace zq {
namespace {

// The selector reaches the function through the frame, so one function can serve several routine
// numbers and tell them apart.
struct RoutineEntry {
  RoutineFunction function = nullptr;
  uint16_t selector = 0;
};

constexpr size_t kTableSize = kLastRoutine + (kLastInternalRoutine - kFirstInternalRoutine + 1);

// Internal numbers lie behind the ordinary ones, the first of them on slot kLastRoutine. Numbers
// outside both ranges have no slot, so callers with a number from elsewhere ask IsRoutineNumber
// first.
size_t SlotOf(int number) {
  return number <= kLastRoutine
             ? static_cast<size_t>(number - kFirstRoutine)
             : static_cast<size_t>(kLastRoutine + number - kFirstInternalRoutine);
}

// The routines that the dispatcher answers itself, and those that lead out of the language but
// stay below it.
enum BuiltIn : int {
  kStopMethod = 156,
  kKeepCursor = 175,
  kReleaseCursor = 181,
  kTrue = 214,
  kFalse = 215,
  kValidateTransaction = 240,
  kShowToolBar = 433,
  kHideToolBar = 434,
};
// These only yield once the process has been asked to stop.
constexpr std::array kYieldWhenAborted = {40, 56, 57, 59, 204};

constexpr int16_t kContinueAfterErrorMethod = -2000;
constexpr ErrorClassIndex kTransactionClass{80};

bool gAnimatedCursorNotLoaded = true;

void Validate(RoutineCallFrame&) {
  // A failed validation is reported only if it left a language error behind, since that is the
  // code to report.
  if (ValidateTransaction() != kNoErr && gLanguageError != kNoErr) {
    ReportLanguageError(kTransactionClass, gLanguageError);
  }
}
void ShowBar(RoutineCallFrame&) { ShowToolBar(); }
void HideBar(RoutineCallFrame&) { HideToolBar(); }

struct RoutineTable {
  RoutineTable() { InstallDefaults(); }
  // Serves the constructor and ClearRoutineTable, so clearing the table brings these three entries
  // back and drops all others.
  void InstallDefaults() {
    entries.fill({});
    entries[SlotOf(kValidateTransaction)] = {Validate};
    entries[SlotOf(kShowToolBar)] = {ShowBar};
    entries[SlotOf(kHideToolBar)] = {HideBar};
  }
  std::array<RoutineEntry, kTableSize> entries;
};

RoutineTable& Table() {
  // Built on first use, so that routines can be installed during static initialization, whatever
  // the order of the source files.
  static RoutineTable table;
  return table;
}

// Handled here whatever the table holds. True when the call is done.
bool RunBuiltIn(RoutineCallFrame& frame) {
  LanguageState& state = CurrentLanguageState();
  switch (frame.number) {
    case kStopMethod: gLanguageError = kErrMethodStopped; return true;
    case kKeepCursor: state.keepCursor = true; return true;
    case kReleaseCursor: state.keepCursor = false; return true;
    case kTrue: SetResultBoolean(frame, true); return true;
    case kFalse: SetResultBoolean(frame, false); return true;
    default: break;
  }
  // Without a request to stop, these numbers go on to their table entries like any other. With
  // one, the entry is skipped and the process merely yields.
  if (gCurrentProcess->abortRequested() &&
      std::ranges::find(kYieldWhenAborted, frame.number) != kYieldWhenAborted.end()) {
    YieldProcess();
    return true;
  }
  return false;
}

void AnimateBusyCursor() {
  constexpr uint32_t kTicksBeforeBusy = 90;
  LanguageState& state = CurrentLanguageState();
  if (gCust.showsBusyCursor == 0 || gCurrentProcess->inDialogContext() || gBusyCursorOff != 0) {
    return;
  }
  const uint32_t now = TbxTickCount();
  // Zero stands for a wait that has not begun, so the first call only notes the time. With a start
  // at 1000 the cursor moves from tick 1091 on. The unsigned difference stays right when the tick
  // counter wraps.
  if (state.busyCursorStart == 0) {
    state.busyCursorStart = now;
  } else if (now - state.busyCursorStart > kTicksBeforeBusy && !state.keepCursor) {
    // The exchange lets the cursor be started once for the whole program; later calls only advance
    // it.
    if (std::exchange(gAnimatedCursorNotLoaded, false)) StartAnimatedCursor();
    AdvanceAnimatedCursor();
  }
}

void NotifyHostOfError() {
  if (!gTraceHook || gLanguageError == kNoErr) return;
  LanguageState& state = CurrentLanguageState();
  HostHookBlock block{.request = HostRequest::kLanguageError};
  if (gCurrentProcess->errorMethodInstalled) {
    // After a memory stop the installed error method is not run.
    if (gLanguageError != kErrMemoryStop) {
      static const LineContext kEmptyContext;
      LineContext quiet = kEmptyContext;
      // The error method starts with an empty line context, so it does not see the fields, record
      // or parameters of the method that failed.
      const ScopedValue context(gLineContext, &quiet);
      CallMethodByName(state.errorMethodName);
    }
    // With an error method installed, the host hears of the error only if the continue request has
    // this value afterwards.
    if (state.continueRequest == kContinueAfterErrorMethod) gTraceHook(block);
    return;
  }
  gTraceHook(block);
}

}  // namespace

void InstallRoutine(int number, RoutineFunction function, uint16_t selector) {
  if (IsRoutineNumber(number)) Table().entries[SlotOf(number)] = {function, selector};
}

void ClearRoutineTable() { Table().InstallDefaults(); }

bool IsRoutineInstalled(int number) {
  if (!IsRoutineNumber(number)) return false;
  // These have no table entry because RunBuiltIn answers them. A number added to its switch has to
  // be added here as well, or it would be taken for not installed.
  constexpr std::array kAnsweredHere = {kStopMethod, kKeepCursor, kReleaseCursor, kTrue, kFalse};
  return Table().entries[SlotOf(number)].function != nullptr ||
         std::ranges::find(kAnsweredHere, number) != kAnsweredHere.end();
}

void DispatchRoutine(std::optional<std::span<RoutineArgument>> arguments) {
  // No argument list at all means that there is nothing to call; an empty list is a call without
  // arguments.
  if (!arguments) return;
  // A request left by an earlier routine must not decide whether the host is told of this one's
  // error.
  CurrentLanguageState().continueRequest = 0;
  // A negative number asks for a call without the time slice check: -214 runs routine 214 and
  // skips it. The sign is noted before it is removed.
  const bool checkSlice = gRoutineNumber >= 0;
  if (!checkSlice) gRoutineNumber = static_cast<int16_t>(-gRoutineNumber);

  // Stands in when the caller wants no result, since the SetResult functions write through
  // `frame.result` without a test.
  TypedValue scratch;
  RoutineCallFrame frame{.number = static_cast<uint16_t>(gRoutineNumber),
                         .callFlags = gRoutineCallFlags,
                         .result = gRoutineResult ? gRoutineResult : &scratch,
                         .savedContext = gLineContext,
                         .arguments = *arguments};
  if (IsRoutineNumber(frame.number) && !RunBuiltIn(frame)) {
    const RoutineEntry& entry = Table().entries[SlotOf(frame.number)];
    frame.selector = entry.selector;
    if (entry.function) entry.function(frame);
  }

  AnimateBusyCursor();
  // Comes after the routine, so that an error it raised is seen, and before the time slice check.
  NotifyHostOfError();
  if (checkSlice) CheckTimeSlice();
}

void RaiseLanguageError(Error code, RoutineCallFrame&) { RaiseRuntimeError(code); }

}  // namespace zq
