#pragma once

#include <optional>
#include <string>

#include "platform/ui/events.h"
#include "platform/ui/menus.h"

// A strip under the menu bar with a button for each menu item that its menu's 'Micn' resource gives
// an icon: a count, then pairs of an item number and a colour icon's id.

namespace zq {

void ShowToolBar();
void HideToolBar();

// Must see every event before it is routed. It keeps the buttons in step with the menu bar, takes
// the tool bar's updates, and turns a click on a button into one in the menu bar.
void ServeToolBar(EventRecord& event);
// Of a mouse-down in the menu bar: the button's command, else what the user picks from the menus.
MenuChoice MenuChoiceOfEvent(const EventRecord& event);

struct ToolTip {
  std::string text;
  Rect anchor;
};
// In the tool bar's coordinates.
std::optional<ToolTip> FindTipForPoint(Point point);

}  // namespace zq
