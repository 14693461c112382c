#pragma once

#include <memory>
#include <string_view>

#include "shell/dialogs/progress_display.h"
#include "shell/reporting/presenter.h"

namespace zq {

// A small window with the title, a bar, the count and a stop button. It appears at the first
// update, in `lastPlace` unless that is empty, and leaves there where the user has moved it.
std::unique_ptr<ProgressDisplay> OpenThermometerWindow(std::string_view title, ThermometerKind kind,
                                                       Rect& lastPlace);

bool IsThermometerWindow(const Window* window);

}  // namespace zq
