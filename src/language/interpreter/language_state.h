#pragma once

#include <cstdint>

#include "platform/text/pstring.h"
#include "shell/process/process.h"

// What the interpreter keeps for each process.

namespace zq {

struct LanguageState {
  // The project method that runs in place of the error alert (ProcessRecord::errorMethodInstalled).
  Str31 errorMethodName;
  bool errorMethodRunning = false;
  // The alert is shown only while this is set and nothing suppresses it.
  bool showErrors = true;
  int alertsSuppressed = 0;
  // No time-slice check between lines, and the alert's buttons stay disabled.
  bool noInterrupt = false;
  // Cleared at every routine call; a routine leaves its answer for the host here.
  int16_t continueRequest = 0;
  // While set the program leaves the process's cursor alone.
  bool keepCursor = false;
  // Tick count at which the current stretch of routine calls began; 0 when none.
  uint32_t busyCursorStart = 0;
  // Formulas and statements given as text that are running; the alert offers no editing then.
  int codeAsTextNesting = 0;
  // Project method calls in progress.
  int methodNesting = 0;
};

inline LanguageState& CurrentLanguageState() { return gCurrentProcess->State<LanguageState>(); }

}  // namespace zq
