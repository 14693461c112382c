// The layer's tree control is still to come: lists of kinds 1 and 2 are outlines until then.

#include "formruntime/views/tree_view_control.h"

namespace zq::views {

bool IsTreeViewAvailable() { return false; }

std::unique_ptr<ListControl> NewTreeViewControl() { return nullptr; }

}  // namespace zq::views
