#pragma once

#include "language/interpreter/error_alert.h"

namespace zq {

// Shows the runtime error alert as the form "s_mess" and waits for a button. kNone when the form
// cannot be opened or the process is asked to stop.
ErrorAlertChoice RunErrorAlertDialog(const ErrorAlert& alert);

}  // namespace zq
