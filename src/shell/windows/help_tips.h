#pragma once

#include <string_view>

#include "platform/graphics/geometry.h"

namespace zq {

// Whether the mouse has stayed where it is for long enough to deserve a tip.
bool MouseRested();
// Shows the text by the mouse until that leaves `anchor`, a rectangle of the current port.
void ShowTip(std::string_view text, const Rect& anchor);

}  // namespace zq
