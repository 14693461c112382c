#pragma once

#include <span>
#include <string_view>

#include "platform/graphics/geometry.h"

namespace zq {

// The desktop's side of start and stop: the command line, the single instance and the frame. Gives
// the exit status.
int ProgramMain(std::span<char*> arguments);

// A frame's place as it is saved: left, top, right and bottom, parted by anything but digits. Empty
// when there are fewer than four numbers.
Rect ParseFramePosition(std::string_view text);

}  // namespace zq
