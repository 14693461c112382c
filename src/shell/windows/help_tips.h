#pragma once

#include <string_view>

#include "platform/graphics/geometry.h"

// One small window at a time explains what the mouse rests on.

namespace zq {

struct EventRecord;

// Whether the mouse has stayed where it is for long enough to deserve a tip.
bool MouseRested();
// Shows the text by the mouse until that leaves `anchor`, a rectangle of the current port.
void ShowTip(std::string_view text, const Rect& anchor);
void HideTip();

// Must see every event before it is routed. It takes the tip's own updates, ends the tip when its
// time has come, and shows those of the tool bar.
void TrackTips(EventRecord& event);

}  // namespace zq
