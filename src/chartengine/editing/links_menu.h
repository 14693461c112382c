#pragma once

#include "chart/chart_area.h"

// The Links menu: field links of texts, field objects, and the links by which areas publish
// objects to the host and subscribe to what others publish. Also the menu items that ask for a
// line width, a corner radius or an alignment, and the edit of an object on a double click.

namespace zq {

// The Links menu's items, by position.
enum LinksMenuItem : int {
  kInsertFieldItem = 1,
  kFieldFormatItem = 2,
  kTextToFieldItem = 3,
  kCancelFieldLinksItem = 4,
  kFieldNamesItem = 6,
  kSubscribeItem = 8,
  kPublishItem = 9,
  kCancelSubscriptionItem = 10,
  kUnpublishItem = 11,
  kLinkOptionsItem = 12,
};

// The messages of link choices, in string list 14532.
inline constexpr int16_t kLinkNameTakenMessage = 1;
inline constexpr int16_t kLinkAlreadyShownMessage = 2;

void DoLinksMenuItem(ChartArea& area, int item);
// Aligns the selection as the align dialog says; error 23 is shown when it would leave the page.
void DoAlignFromMenu(ChartArea& area);
// The line width (menu 23, item 6), font size (the size menu's last item) and corner radius
// (menu 6, item 10) dialogs, and aligning.
void DoAttributeDialogItem(ChartArea& area, int menu, int item);
// A double click on an object: a chart runs its kind's options; other objects stay as they are.
void EditChartObject(ChartArea& area, DrawObject& object);

// Installs the handlers above, the Chart menu's and the about and preferences dialogs in the
// editor's menus.
void InstallLinksMenu();

}  // namespace zq
