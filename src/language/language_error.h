#pragma once

#include "platform/system/error.h"
#include "shell/reporting/errors.h"

namespace zq {

inline constexpr Error kErrNotAnArray{52};
inline constexpr Error kErrIndexOutOfRange{53};
inline constexpr Error kErrWrongValueKind{54};
inline constexpr Error kErrMethodStopped{2000};
// The user asked, from the error alert, to stop after the line that is running.
inline constexpr Error kErrStopAfterLine{2001};
inline constexpr Error kErrNoInterpreter{2002};  // code had to run, and there is none to run it

// gLanguageError, the error that stops the running method, is the reporters' (errors.h): the
// scheduler keeps one for each process.

// Records a language error in gLanguageError and, where the process shows its errors, tells the
// user. It does not unwind, and an error that is already pending stays.
void RaiseRuntimeError(Error code);
inline void RaiseLanguageError(Error code) { RaiseRuntimeError(code); }

}  // namespace zq
