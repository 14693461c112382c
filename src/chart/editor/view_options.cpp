/*
 * Stores the view options in the area's settings and keeps the View menu's checks in step. The
 * setters don't lay the area out again, so a caller changing an option must follow with a
 * relayout, as both the menu command and the reapplying of stored options do here.
 */
#include "chart/editor/view_options.h"

#include "chart/editor/chart_menus.h"
#include "chart/editor/tool_palette.h"
#include "chart/objects/undo.h"
#include "chart/view/view_layout.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

enum ViewItem : int {
  kViewMenuStrip = 1,
  kViewToolButtons = 2,
  kViewZoomButton = 3,
  kViewScrollBars = 4,
  kViewRulers = 5,
};

// Runs after the settings are stored. The zoom history is dropped on each call, whichever option
// changed; scroll bars are placed only for an area with its own window.
void Relayout(ChartArea& area) {
  ComputeContentRect(area);
  LayoutRulerRects(area);
  area.zoomHistory.clear();
  if (!area.ownWindow) return;
  PlaceHorizontalScrollBar(area);
  PlaceVerticalScrollBar(area);
  RelayoutAreaView(area);
}

}  // namespace

void SetMenuBandShown(ChartArea& area, bool shown) {
  if (area.displayMode != AreaDisplayMode::kInteractive) return;
  // Invalidated before the new value is stored, while the test still sees the old state.
  if (ToolBandShown(area)) InvalToolBand(area);
  area.settings.menuStripShown = shown;
  SetAreaMenuItemCheck(area, kViewMenu, kViewMenuStrip, shown);
}

void SetToolButtonsShown(ChartArea& area, bool shown) {
  area.settings.toolButtonsShown = shown;
  SetAreaMenuItemCheck(area, kViewMenu, kViewToolButtons, shown);
  InvalToolBand(area);
}

void SetZoomButtonShown(ChartArea& area, bool shown) {
  area.settings.chartButtonShown = shown;
  SetAreaMenuItemCheck(area, kViewMenu, kViewZoomButton, shown);
  InvalToolBand(area);
}

void SetScrollBarsVisible(ChartArea& area, bool shown) {
  area.settings.hScrollBarShown = area.settings.vScrollBarShown = shown;
  SetAreaMenuItemCheck(area, kViewMenu, kViewScrollBars, shown);
}

void SetRulersShown(ChartArea& area, bool shown) {
  area.settings.hRulerShown = area.settings.vRulerShown = shown;
  SetAreaMenuItemCheck(area, kViewMenu, kViewRulers, shown);
}

void SetZoomBoxShown(ChartArea& area, bool shown) { area.settings.zoomBoxShown = shown; }

// Paired settings are merged with OR: a horizontal ruler stored as shown and a vertical one as
// hidden turn both on.
void ApplyAreaViewOptions(ChartArea& area) {
  const AreaDocumentSettings s = area.settings;
  SetMenuBandShown(area, s.menuStripShown);
  SetZoomButtonShown(area, s.chartButtonShown);
  SetToolButtonsShown(area, s.toolButtonsShown);
  SetRulersShown(area, s.hRulerShown || s.vRulerShown);
  SetZoomBoxShown(area, s.zoomBoxShown);
  SetScrollBarsVisible(area, s.hScrollBarShown || s.vScrollBarShown);
  Relayout(area);
}

void DoViewMenuCommand(ChartArea& area, int item) {
  const AreaDocumentSettings& s = area.settings;
  // Both tests come before the area is marked modified, so an ignored item leaves it unmarked.
  if (item == kViewMenuStrip && area.displayMode != AreaDisplayMode::kInteractive) return;
  if (item < kViewMenuStrip || item > kViewRulers) return;
  MarkAreaModified(area);
  switch (item) {
    case kViewMenuStrip: SetMenuBandShown(area, !s.menuStripShown); break;
    case kViewToolButtons: SetToolButtonsShown(area, !s.toolButtonsShown); break;
    case kViewZoomButton: SetZoomButtonShown(area, !s.chartButtonShown); break;
    case kViewScrollBars:
      // Shows both bars only when both are hidden; with just one showing, the result is false and
      // both go.
      SetScrollBarsVisible(area, !s.hScrollBarShown && !s.vScrollBarShown);
      break;
    case kViewRulers: SetRulersShown(area, !s.hRulerShown && !s.vRulerShown); break;
    default: break;
  }
  Relayout(area);
  if (TbxGetPort()) TbxInvalRect(area.hostRect);
}

}  // namespace zq
