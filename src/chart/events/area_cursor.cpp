/*
 * Chooses the cursor by position first, then by the current tool within the view rectangle.
 */
#include "chart/events/area_cursor.h"

#include "chart/editor/tool_palette.h"
#include "chart/window/busy_cursor.h"
#include "platform/ui/cursors.h"
#include "platform/ui/events.h"

namespace zq {

void SetToolCursor(ChartArea& area) {
  if (GetToolShapeKind(area) != ToolClass::kChoosing) {
    SetCursorById(kToolCursorId);
  } else if (area.settings.currentTool == kTextTool) {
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

// An inactive area leaves the cursor alone; the mouse position is read at the time of the call, as
// none is passed in.
void RestoreAreaAfterUpdate(ChartArea& area) {
  if (area.active) AdjustAreaCursor(area, TbxGetMouse());
}

}  // namespace zq
