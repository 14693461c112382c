/*
 * Picks the port an area draws to and makes or closes the invisible window held by area.offscreen,
 * whose reset closes the window through OffscreenCloser.
 */
#include "chart/view/area_port.h"

#include "platform/graphics/port.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

constexpr Rect kOffscreenBounds{-32000, -32000, -31000, -31000};

}  // namespace

void ChartArea::OffscreenCloser::operator()(Window* window) const { TbxCloseWindow(window); }

Error NewAreaOffscreen(ChartArea& area) {
  // An existing window is kept, so asking again makes no second one.
  if (area.offscreen) return kNoErr;
  area.offscreen.reset(TbxNewCWindow({.bounds = kOffscreenBounds, .visible = false}));
  return area.offscreen ? kNoErr : kErrNoOffscreenPort;
}

void DisposeAreaOffscreen(ChartArea& area) {
  if (area.drawing.direct && !area.options.madeByCommand) area.offscreen.reset();
}

Error SetAreaDrawingMode(ChartArea& area, bool ownPort) {
  // Both flags change first because DisposeAreaOffscreen tests drawing.direct: were it still
  // false, the window would stay open.
  area.settings.offscreenDrawing = ownPort;
  area.drawing.direct = !ownPort;
  if (!ownPort) {
    DisposeAreaOffscreen(area);
    return kNoErr;
  }
  return NewAreaOffscreen(area);
}

Port* AreaDrawingPort(const ChartArea& area) {
  if (area.offscreen) return area.offscreen.get();
  if (area.ownWindow) return area.ownWindow;
  return area.hostPort;
}

}  // namespace zq
