/*
 * Classifies each click by comparing it with the one before, whose time and point are replaced
 * whatever the outcome.
 */
#include "chart/window/click_history.h"

#include <cstdlib>

#include "platform/ui/events.h"

namespace zq {

void RecordClick(ClickHistory& history, uint32_t time, Point point) {
  // The differences are taken in 64 bits, so coordinates far apart can't overflow.
  const bool near = history.lastPoint.h != INT32_MIN &&
                    std::abs(int64_t(point.h) - history.lastPoint.h) <= 4 &&
                    std::abs(int64_t(point.v) - history.lastPoint.v) <= 4;
  // Unsigned subtraction survives a clock wrap: from 0xFFFFFFF0 to 0x10 gives 32 ticks.
  const bool quick = uint32_t(time - history.lastTime) <= uint32_t(TbxGetDblTime());
  if (near && quick && !history.doubleClick && !history.thirdClick) {
    history.doubleClick = true;
  } else if (near && quick && history.doubleClick) {
    history.doubleClick = false;
    history.thirdClick = true;
  } else {
    history.doubleClick = history.thirdClick = false;
  }
  history.lastTime = time;
  history.lastPoint = point;
}

}  // namespace zq
