/*
 * Busy sections share one nesting count kept in gChart, and the outermost begin and end are the
 * ones that touch the cursor; without gChart a begin does nothing, while an end still sets its
 * cursor.
 */
#include "chart/window/busy_cursor.h"

#include "chart/module/chart_globals.h"
#include "platform/ui/cursors.h"

namespace zq {

void BeginBusyCursor(ChartArea& area) {
  if (!gChart) return;
  if (gChart->busyNesting == 0 && !area.suppressBusyCursor) SetCursorById(kWatchCursorId);
  // A suppression is used up by the next begin, even a nested one that would have shown no watch.
  area.suppressBusyCursor = false;
  ++gChart->busyNesting;
}

bool EndBusyNesting() {
  if (!gChart) return true;
  if (gChart->busyNesting > 0) --gChart->busyNesting;
  return gChart->busyNesting == 0;
}

void EndBusyCursor(ChartArea&, int cursor) {
  if (EndBusyNesting()) SetCursorById(cursor);
}

void SetCursorById(int id) {
  if (const Cursor* cursor = TbxGetCursor(id == kModuleArrowCursor ? kArrowCursorId : id))
    TbxSetCursor(*cursor);
}

}  // namespace zq
