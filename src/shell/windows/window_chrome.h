#pragma once

namespace zq {

// In the corner of the current window.
void DrawGrowBox();

}  // namespace zq
