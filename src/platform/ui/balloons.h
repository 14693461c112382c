#pragma once

#include <string_view>

#include "platform/graphics/geometry.h"

// Help balloons float over the windows and take no clicks.

namespace zq {

bool TbxBalloonsOn();  // off at first
// Nothing here calls this: the tool has no menu item or setting that turns the tips on.
void TbxSetBalloons(bool on);
// Shows the text by the tip until the mouse leaves `hotRect`. Both are global.
void TbxShowBalloon(std::string_view text, Point tip, const Rect& hotRect);
void TbxRemoveBalloon();

}  // namespace zq
