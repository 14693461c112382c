#pragma once

#include <string>

#include "platform/text/pstring.h"

// The runtime error alert: the message, the failing line with the failing token selected, and
// three buttons. The language only composes it; the form runtime shows it (the form "s_mess"),
// through the runner that the program installs at start-up. Without a runner nothing is shown
// and the error is only kept.

namespace zq {

struct ErrorAlert {
  Str255 message;
  std::string line;  // the failing line as text; empty when it is not known
  size_t selectionStart = 0;
  size_t selectionEnd = 0;
  bool continueEnabled = true;
  bool traceEnabled = true;
  bool editEnabled = true;
};

// What the user chose. Continue and Trace clear the error, so that the method goes on; Edit keeps
// it, and the method stops after the line. Trace has no debugger and Edit no method editor behind
// it in this program.
enum class ErrorAlertChoice : uint8_t { kNone, kContinue, kTrace, kEdit };
using ErrorAlertRunner = ErrorAlertChoice (*)(const ErrorAlert& alert);
inline ErrorAlertRunner gErrorAlertRunner = nullptr;

// Where the selection of a failing token goes: at least one character when the line has any.
void WidenSelection(ErrorAlert& alert);

}  // namespace zq
