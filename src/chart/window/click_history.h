#pragma once

#include <cstdint>

#include "platform/graphics/geometry.h"

// Double and third clicks in an area's own window.

namespace zq {

struct ClickHistory {
  bool doubleClick = false;
  bool thirdClick = false;
  uint32_t lastTime = 0;  // ticks
  Point lastPoint{INT32_MIN, INT32_MIN};
};

// A click at most 4 pixels from the last one each way, within the double-click time (the clock may
// wrap), is a double click, and the next such one a third click; the one after that is a first
// click again, then a double click.
void RecordClick(ClickHistory& history, uint32_t time, Point point);

}  // namespace zq
