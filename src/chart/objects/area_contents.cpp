/*
 * Empties an area in a fixed order: published items are announced before they are disposed of, and
 * the selection goes before the objects it points to.
 */
#include "chart/objects/area_contents.h"

#include "chart/links/linked_objects.h"
#include "chart/links/published_items.h"
#include "chart/module/chart_globals.h"
#include "chart/objects/undo.h"
#include "chart/text/text_objects.h"

namespace zq {

void ClearAreaContents(ChartArea& area) {
  CommitUndoState(area);
  StopEditingTextObject(area);
  AnnouncePublishedItems(area, false);
  WithdrawPublishedItems(area);
  DisposePublishedItems(area);
  area.selection.reset();
  area.objects.clear();
  area.zoomHistory.clear();
  // The current area may be another one.
  if (gChart && gChart->currentArea) IgnoreError(RegisterAreaLinks(*gChart->currentArea));
}

}  // namespace zq
