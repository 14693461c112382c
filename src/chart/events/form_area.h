#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "chart/chart_area.h"
#include "platform/graphics/geometry.h"
#include "platform/ui/menus.h"

// An area in a host form is a small application of its own: a band across its top with the
// module's first six menus and a size box, the tool strip and the view below it, and a frame.
// These lay it out, draw it and take its clicks.

namespace zq {

// The parts of a form area that a click can meet.
enum class AreaPart : int16_t {
  kNone = 0,  // the grow corner of an area in a window of its own
  kMenuBand = 1,
  kContent = 3,
  kSizeBox = 9,
  kGrowCorner = 10,
};

// Whether the area shows the band: an interactive area in a form, with the band's view option.
bool AreaShowsMenuBand(const ChartArea& area);
// The band: from a pixel below the top of the host rectangle down the band's height.
Rect GetMenuBandRect(const ChartArea& area);
// 9 by 9 pixels at the right end of the band.
Rect GetSizeBoxRect(const ChartArea& area);
// The host rectangle less its frame (none for compact areas) and less the band when shown.
Rect GetAreaContentRect(const ChartArea& area);

AreaPart HitTestAreaParts(const ChartArea& area, Point point);

// Draws the band with the titles of menus 1 to 6, recording where each title lies; disabled
// menus are drawn dimmed.
void DrawAreaMenuBand(ChartArea& area);
// The module menu (1 to 25) of the layer's menu id; 0 for none.
int FindAreaMenuIndex(const ChartArea& area, int menuId);
// The band's title under the point (1 to 6), or 0.
int BandTitleAt(const ChartArea& area, Point point);
// Pops up the menu of the title under the point below it, its submenus installed meanwhile; while
// it is open, moving onto another title of the band opens that one's. Answers the choice (none
// when nothing was chosen).
MenuChoice TrackAreaMenuBand(ChartArea& area, Point point);
// Puts the submenus of module menu `index` into the layer's list, those that are not there yet,
// and answers their ids; the fonts menu has none. RemoveAreaMenu takes those out again.
std::vector<int> InstallAreaMenu(ChartArea& area, int index);
void RemoveAreaMenu(ChartArea& area, std::span<const int> installed);
// Around the pop-up of the band's menu `index`: the band's menu hook, for the current window, the
// band and the title, and its removal.
void PrepareMenuStripPopup(ChartArea& area, int index);
void EndMenuStripPopup();
// The layer's pop-up selection of `menu` at a global point, `item` there (0: the top).
MenuChoice TrackAreaPopUp(Menu* menu, Point global, int item);

// A click in a form area, by part. In view-only mode only the content is handled.
void HandleAreaClick(ChartArea& area, bool viewOnly, Point point);
// Tracks the size box, pressed while the mouse is inside it; true when released inside.
bool TrackSizeBoxClick(ChartArea& area, Point point);

// The area takes or gives up the menus: handles drawn or removed, the menus brought up to date.
void SetAreaActive(ChartArea& area, bool active);
// Draws the whole area in the host's port: tool strip, view, band, size box and frame.
void DrawAreaUpdate(ChartArea& area);

// A new area's view: its page and layout defaults, then the content rectangle from the host
// rectangle and the view, rulers and tool strip laid out in it.
void InitAreaView(ChartArea& area);

// The host rectangle moved (by `delta`) or changed its size: the layout follows; the document
// position shown stays.
void MoveAreaView(ChartArea& area, Point delta);
void ResizeAreaView(ChartArea& area);

// A print-only area: the height still to print in pixels (the first call lays the objects out at
// 100 %), 0 when every band is printed; then the next band, drawn in the host rectangle; or, for
// an update, the first band alone.
int32_t NextPrintPosition(ChartArea& area);
void PrintAreaPage(ChartArea& area);
void PrintWholeArea(ChartArea& area);

// The name of the area's field followed by "_"; empty when the area has no name.
Str255 GetAreaFieldName(const ChartArea& area);

}  // namespace zq
