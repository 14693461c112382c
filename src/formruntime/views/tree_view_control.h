#pragma once

#include <memory>

#include "formruntime/views/list_control.h"

// The list control that wraps the layer's tree control, for lists of kinds 1 and 2.

namespace zq::views {

bool IsTreeViewAvailable();
std::unique_ptr<ListControl> NewTreeViewControl();

}  // namespace zq::views
