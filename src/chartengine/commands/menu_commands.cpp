/*
 * Runs, reads and restricts an area's tools and menu items by command number. Low numbers name
 * tools; the others pass through MapCommandNumber, which turns them into a menu and an item before
 * anything is dispatched, reported or forbidden. The state lies in area.menus, where each entry
 * has an enabled and an allowed mask: bit 0 stands for the whole menu, bit n for item n. The
 * allowed mask counts while the restricted flag is on, and a change to either is passed on to the
 * menus, the tool buttons and the size box.
 */
#include "chart/editor/area_clicks.h"
#include "chart/editor/chart_menus.h"
#include "chart/editor/menu_dispatch.h"
#include "chart/editor/tool_palette.h"
#include "chart/events/form_area.h"
#include "chart/module/chart_globals.h"
#include "chart/module/module_resources.h"
#include "chart/view/view_layout.h"
#include "chartengine/commands/command_arguments.h"
#include "chartengine/commands/command_routines.h"
#include "platform/resources/resources.h"
#include "platform/ui/menus.h"

// The menu commands: a tool or a menu item named by a command number runs, is read or is
// forbidden, as if the user chose it from the area's menus.

namespace zq {
namespace {

// The first number that is refused: 50999 is the highest one that can map.
constexpr int32_t kLastCommandNumber = 51000;
constexpr int kToolNumbers = 7;  // 1 to 7 name the tools 0 to 6
// Takes the place of the enabled mask for an area made by command; bit 0 is the one bit of it that
// is tested, and it is set.
constexpr uint32_t kCommandAreaMask = 0x11111111;

// Item 0 means the menu as a whole.
struct MappedCommand {
  int menu = 0;
  int item = 0;
  bool enabledInModule = false;
};

// The module's own enabling of its menus, as they were loaded.
bool EnabledInModule(const ChartArea& area, int menu, int item) {
  if (item == 0) return true;
  if (item < 1 || !gChart || item > MapMenuForArea(area, menu)) return false;
  // Items from kMenuItemBits up have no bit in the mask and count as enabled; testing the number
  // first also keeps the shift in range.
  return item >= kMenuItemBits || (gChart->moduleMenuMasks[size_t(menu)] >> item) & 1;
}

std::optional<MappedCommand> MapCommandNumber(const ChartArea& area, int32_t number) {
  if (number < 1 || number >= kLastCommandNumber) return std::nullopt;
  // The thousands plus one give the menu and the rest gives the item: 1003 starts as menu 2, item
  // 3, and the table for group 1 then makes it item 4. Group 50 goes to kAboutMenu instead of menu
  // 51.
  const int group = number / 1000, item = number % 1000;
  MappedCommand mapped{group + 1, item};
  if (group == 50) mapped.menu = kAboutMenu;
  if (group == 1) {
    constexpr std::pair<int, int> kFile[] = {{1, 1},   {2, 2},  {3, 4},  {4, 5},
                                             {6, 8},   {8, 10}, {9, 11}, {10, 12},
                                             {12, 14}, {13, 3}, {14, 7}, {15, 6}};
    // The number given is compared, not the mapped one, so 1003 becomes item 4 and does not go on
    // to 5. An item without a row, such as 5, keeps its number.
    for (const auto& [from, to] : kFile)
      if (item == from) mapped.item = to;
  }
  if (group == 4) {
    // 4016 leaves its group altogether for an item of the edit menu.
    if (item == 16) {
      mapped = {kChartEditMenu, 12};
    } else {
      // Two numbers may share an item: 4001 and 4002 both give item 1, 4008 and 4012 both give
      // item 6.
      constexpr std::pair<int, int> kChart[] = {{1, 1},  {2, 1},   {3, 2}, {4, 3},  {5, 4},
                                                {6, 5},  {7, 5},   {8, 6}, {12, 6}, {9, 7},
                                                {10, 9}, {14, 11}, {17, 8}};
      for (const auto& [from, to] : kChart)
        if (item == from) mapped.item = to;
    }
  }
  if (mapped.menu < 1 || mapped.menu > kChartMenuCount) return std::nullopt;
  // The module's enabling is looked up before the item is shifted below: in kChartSubmenu13, item
  // 5 is tested as 5 but returned as 4.
  mapped.enabledInModule = EnabledInModule(area, mapped.menu, mapped.item);
  if (mapped.menu == kChartSubmenu13 && mapped.item >= 4) --mapped.item;
  return mapped;
}

uint32_t EffectiveMask(const ChartArea& area, int menu) {
  const MenuStateEntry& entry = area.menus.entries[size_t(menu)];
  // With enabled 1011 and allowed 0011 in binary, a restricted area gets 0011 and an unrestricted
  // one 1011.
  return area.menus.restricted ? entry.enabled & entry.allowed : entry.enabled;
}

bool ItemBit(uint32_t mask, int item) { return item >= kMenuItemBits || (mask >> item) & 1; }

// A form area's size box opens the area in a window of its own: it shows while that item of the
// File menu is enabled under the effective masks.
bool ComputeSizeBoxShown(const ChartArea& area) {
  const uint32_t mask = EffectiveMask(area, kChartFileMenu);
  return !area.options.inWindow && (mask & 1) && ItemBit(mask, kFileOwnWindowItem);
}

void InvalSizeBox(const ChartArea& area) {
  if (!area.options.inWindow) InvalAreaRect(area, GetSizeBoxRect(area));
}

void UpdateSizeBox(ChartArea& area) {
  const bool shown = ComputeSizeBoxShown(area);
  if (shown == area.sizeBoxShown) return;
  // The new state is stored before the redraw is asked for, and an unchanged state asks for none.
  area.sizeBoxShown = shown;
  InvalSizeBox(area);
}

// A restricted item follows its allowed bit at once: forbidding disables it, allowing gives it
// the state of the moment. A tool button of an active area is drawn again.
void UpdateMenuItemEnabling(ChartArea& area, int menu, int item) {
  const bool allowed = (area.menus.entries[size_t(menu)].allowed >> item) & 1;
  if (menu == 0) {
    SetToolButtonState(area, item, !allowed);
    if (allowed && item == kTextTool) UpdateZoomButton(area);
    return;
  }
  if (!allowed) {
    // The remaining case, an allowed item of another menu in an inactive area, changes nothing
    // here.
    SetAreaMenuItemEnabled(area, menu, item, false);
  } else if (menu == kChartFileMenu) {
    SetAreaMenuItemStates(area);  // the window items follow the area, not the selection
  } else if (area.active) {
    UpdateAreaMenus(area);
  }
}

}  // namespace

Error DoChartMenuCommand(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const int32_t number = args.Long(1);
  if (number >= 1 && number <= kToolNumbers) {
    SelectObjectAndScroll(area, uint8_t(number - 1));
    // The tool is kept for the numbers 3 to 7, not for 1 and 2.
    area.settings.keepTool = number - 1 > 1;
    return kNoErr;
  }
  const std::optional<MappedCommand> command = MapCommandNumber(area, number);
  if (!command || !command->enabledInModule) return kCmdNoSuchItem;
  const bool byCommand = area.options.madeByCommand;
  const uint32_t mask =
      byCommand ? kCommandAreaMask : area.menus.entries[size_t(command->menu)].enabled;
  if (!(mask & 1)) return kCmdItemDisabled;
  // An area made by command skips this test, so item 0 and items without an enabled bit also reach
  // the dispatcher.
  if (!byCommand && (command->item == 0 || !ItemBit(mask, command->item))) return kCmdItemDisabled;
  // The command runs in command mode with the area marked active, even if it was not. Both values
  // are put back afterwards whether or not it failed, so a new early return must not come in
  // between.
  const int16_t savedMode = gChart->mode;
  gChart->mode = kChartModeCommands;
  const bool wasActive = area.active;
  area.active = true;
  const Error error = DispatchMenuCommand(area, command->menu, command->item);
  area.active = wasActive;
  gChart->mode = savedMode;
  return error;
}

// Answers in arguments 2 (checked or current), 3 (enabled, or the state of the tool button) and 4
// (the item's text); an unknown number sets them too before its error.
Error GetChartMenuItemState(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const int32_t number = args.Long(1);
  if (number >= 1 && number <= kToolNumbers) {
    args.SetNumber(2, area.settings.currentTool == number - 1);
    args.SetNumber(3, area.menus.toolButtons[size_t(number - 1)]);
    args.SetText(4, "");
    return kNoErr;
  }
  const std::optional<MappedCommand> command = MapCommandNumber(area, number);
  if (!command) {
    args.SetNumber(2, kNoValue);
    args.SetNumber(3, kNoValue);
    args.SetText(4, "");
    return kCmdNoSuchItem;
  }
  const int menu = command->menu, item = command->item;
  const uint32_t mask = EffectiveMask(area, menu);
  const bool enabled = item == 0 ? (mask & 1) : ((mask & 1) && ItemBit(mask, item));
  const uint32_t checks = AreaMenuChecks(area, menu);
  // In a menu with several checks the value is a mask, in the others the number of the checked
  // item: 5 means items 0 and 2 in the first case and item 5 in the second.
  bool checked = IsMultiCheckMenu(menu) ? (item < kMenuItemBits && ((checks >> item) & 1))
                                        : checks == uint32_t(item);
  std::string text;
  // This item's check and wording both follow the setting for field names, not the menu.
  if (menu == kLinksMenu && item == 6) {
    checked = area.settings.fieldsShowNames;
    text = TbxGetIndString(kChartMenuTexts, checked ? kTextShowFieldNames : kTextShowFieldValues)
               .ToString();
  } else if (menu != kFillPatternMenu && menu != kPenPatternMenu &&
             !((menu == kFillColourMenu || menu == kPenColourMenu) && ScreenColourCount() > 8)) {
    text = TbxGetMenuItemText(gChart->menus[size_t(menu)], item);
  }
  args.SetNumber(2, checked);
  args.SetNumber(3, enabled);
  args.SetText(4, text);
  return kNoErr;
}

Error SetMenuRestrictionsActive(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const int16_t flag = args.Short(1);
  // A negative flag asks for the present state, which replaces argument 1; 0 ends the restrictions
  // and a positive flag starts them.
  if (flag < 0) {
    args.SetNumber(1, area.menus.restricted);
    return kNoErr;
  }
  if (area.menus.restricted == (flag != 0)) return kNoErr;
  area.menus.restricted = flag != 0;
  if (area.active)
    RefreshAreaControls(area);
  else
    SetAreaMenuItemStates(area);  // items that a restriction disabled come back when it ends
  UpdateSizeBox(area);
  return kNoErr;
}

Error SetMenuItemAllowed(ChartArea& area, int32_t&, ChartCommandArguments& args) {
  const int32_t number = args.Long(1);
  int menu = 0, item = 0;
  // Tools keep their bits in entry 0 under the tool's own number, so command 3 is bit 2.
  if (number >= 2 && number <= kToolNumbers) {
    item = number - 1;
  } else {
    const std::optional<MappedCommand> command = MapCommandNumber(area, number);
    if (!command) return kCmdNoSuchItem;
    menu = command->menu;
    item = command->item;
    const bool palette = menu >= kFillPatternMenu && menu <= kPenColourMenu;
    // The pattern and colour menus can be forbidden only as a whole, and an item beyond the mask
    // has no bit to store.
    if ((palette && item != 0) || item >= kMenuItemBits) return kCmdNoSuchItem;
  }
  MenuStateEntry& entry = area.menus.entries[size_t(menu)];
  const int16_t value = args.Short(2);
  if (value < 0) {
    args.SetNumber(2, (entry.allowed >> item) & 1);
    return kNoErr;
  }
  // 0 allows the item and a positive value forbids it, while a negative one, handled above, reads
  // the allowed bit. The bit is stored even when restrictions are off and takes effect once they
  // are turned on.
  if (value == 0)
    entry.allowed |= 1u << item;
  else
    entry.allowed &= ~(1u << item);
  if (!area.menus.restricted) return kNoErr;
  UpdateMenuItemEnabling(area, menu, item);
  if (menu == kChartFileMenu && item == kFileOwnWindowItem) UpdateSizeBox(area);
  return kNoErr;
}

}  // namespace zq
