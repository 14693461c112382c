#pragma once

#include <cstdint>

#include "chart/chart_area.h"
#include "platform/system/error.h"

// Menu choices and key presses that reach an area, turned into editing actions.

namespace zq {

// A module menu's handler gets the area and the item; menus without one give 3.
inline constexpr Error kNoMenuHandler{3};
Error DispatchMenuCommand(ChartArea& area, int menu, int item);
// A packed choice of the layer (menu id high, item low); false for another program's menu.
bool DispatchMenuKeyResult(ChartArea& area, int32_t choice);
// 1 to 25 for a module menu's resource id, else 0.
int FindMenuIndex(int menuId);
// The help context of an item, as the host's event procedure is told it.
int32_t MenuItemHelpId(ChartArea& area, int menu, int item);

// message: the character in the low byte, the key code in the next; modifiers as the layer's.
bool HandleAreaKeyDown(ChartArea& area, int32_t message, uint16_t modifiers);
void DoEditMenuItem(ChartArea& area, int item);
void DoArrangeMenuItem(ChartArea& area, int item);
void DoAttributeMenuItem(ChartArea& area, int menu, int item);
// Dissolves the selected groups and the groups inside them, level by level, until none is left.
void UngroupAllLevels(ChartArea& area);

// The items whose handlers run the chart engine's dialogs: the Links menu, the about and
// preferences dialogs, the Chart menu and its submenus (kinds, axes, grids, titles), the line width
// and corner dialogs, aligning, and editing an object on a double click. The engine installs them
// at start-up; without it those items do nothing.
// The Chart menu's handler takes the items of the kind submenus (menus 13 and 14) as this plus
// their number.
inline constexpr int16_t kChartSubmenuItemOffset = 1000;
struct EngineMenuCalls {
  void (*linksMenuItem)(ChartArea& area, int item) = nullptr;
  // The Chart menu, and its kind submenus through kChartSubmenuItemOffset.
  void (*chartMenuItem)(ChartArea& area, int16_t item) = nullptr;
  void (*axisMenuItem)(ChartArea& area, int16_t item) = nullptr;    // menu 15
  void (*gridMenuItem)(ChartArea& area, int16_t item) = nullptr;    // menu 16
  void (*titlesMenuItem)(ChartArea& area, int16_t item) = nullptr;  // menu 17
  void (*aboutDialog)(ChartArea& area) = nullptr;                   // menu 1 item 1
  void (*preferencesDialog)(ChartArea& area) = nullptr;             // Edit item 11
  void (*attributeDialog)(ChartArea& area, int menu, int item) = nullptr;
  void (*editObject)(ChartArea& area, DrawObject& object) = nullptr;
};
inline EngineMenuCalls gEngineMenuCalls;

// Nothing here calls this: no menu item, key or tool zooms an area; refits use `ZoomAbout`.
void ZoomArea(ChartArea& area, bool recentre, DocPoint point, Fixed zoom);

// The object's class for help and for the host; any object linked to a published item is of
// the linked class, whatever its type.
enum ObjectKind : int16_t {
  kKindUnknown = 0,
  kKindText = 1,
  kKindLinked = 2,
  kKindPicture = 3,
  kKindBitmap = 4,
  kKindChart = 5,
  kKindRectangle = 6,
  kKindPolygon = 7,
  kKindOval = 8,
  kKindArc = 9,
  kKindLine = 10,
  kKindGroup = 11,
};
ObjectKind ObjectKindForHelp(const DrawObject& object);
// Nothing here calls this: what draws, selects or hits objects tests their not-drawn flag itself.
bool IsObjectShown(const DrawObject& object);

}  // namespace zq
