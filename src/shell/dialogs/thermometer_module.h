#pragma once

#include <memory>
#include <string_view>

#include "shell/dialogs/progress_display.h"
#include "shell/reporting/presenter.h"

namespace zq {

// Hands the display to the optional library Thermo.VOZ in the program's folder. Null without one.
std::unique_ptr<ProgressDisplay> OpenThermometerModule(std::string_view title,
                                                       ThermometerKind kind);

}  // namespace zq
