#include "chart/events/area_cursor.h"

#include "chart/editor/area_clicks.h"
#include "platform/ui/cursors.h"

namespace zq {
namespace {

// What kind of tool each of the seven is: the arrow and text tools choose, the others draw.
enum class ToolClass : uint8_t { kChoosing = 0, kShape = 1, kDrawn = 2 };
constexpr ToolClass kToolClasses[] = {ToolClass::kChoosing, ToolClass::kChoosing,
                                      ToolClass::kDrawn,    ToolClass::kShape,
                                      ToolClass::kShape,    ToolClass::kShape,
                                      ToolClass::kDrawn};

void SetCursorById(int id) {
  const Cursor* cursor = TbxGetCursor(id);
  TbxSetCursor(cursor ? *cursor : kArrowCursor);
}

}  // namespace

void SetToolCursor(ChartArea& area) {
  const uint8_t tool = area.settings.currentTool;
  if (tool >= std::size(kToolClasses) || kToolClasses[tool] != ToolClass::kChoosing) {
    SetCursorById(kToolCursorId);
  } else if (tool == kTextTool) {
    SetCursorById(area.editedText ? kIBeamCursorId : kToolCursorId);
  } else {
    TbxSetCursor(kArrowCursor);
  }
}

void AdjustAreaCursor(ChartArea& area, Point mouse) {
  if (area.viewRect.Contains(mouse))
    SetToolCursor(area);
  else
    TbxSetCursor(kArrowCursor);
}

}  // namespace zq
