/*
 * Pops up a menu in a given font and copes with more items than a menu can number. Such a menu is
 * shown cut, with an extra last item, and choosing that item leads to a list dialog over the full
 * set.
 */
#include "shell/appearance/long_menus.h"

#include "foundation/resources/indexed_strings.h"
#include "platform/system/scoped.h"
#include "platform/ui/window_services.h"

namespace zq {
namespace {

constexpr int kMaxMenuItems = 32767;
constexpr StringItem kMoreItemsText{128, 18};

MenuChoice PopUpCutMenu(Menu* menu, int top, int left, int item) {
  // Needs more than kMaxMenuItems items. The first 32766 stay, and the extra one becomes number
  // 32767.
  std::vector<MenuItem> shown(menu->items.begin(), menu->items.begin() + kMaxMenuItems - 1);
  shown.push_back({GetIndexedString(kMoreItemsText).ToString()});
  // The full items are back when this returns, before ChooseFromAllItems reads them.
  const ScopedValue cut(menu->items, std::move(shown));
  return TbxPopUpMenuSelect(menu, top, left, std::min(item, kMaxMenuItems));
}

MenuChoice ChooseFromAllItems(const Menu& menu) {
  std::vector<std::string> texts;
  for (const MenuItem& item : menu.items) texts.push_back(item.text);
  const std::optional<int> row = RunListChoiceDialog(menu.title, std::move(texts));
  // Rows count from 0 and menu items from 1.
  return row ? MenuChoice{menu.id, *row + 1} : MenuChoice{};
}

}  // namespace

MenuChoice PopUpMenuSelectLong(Menu* menu, int top, int left, int item, int size, int font) {
  const int count = TbxCountMItems(menu);
  if (count == 0) return {};
  const ScopedValue menuFont(menu->font, {int16_t(font), int16_t(size)});
  if (count <= kMaxMenuItems) return TbxPopUpMenuSelect(menu, top, left, item);
  const MenuChoice choice = PopUpCutMenu(menu, top, left, item);
  // In a cut menu this number can only be the added item, as the real ones end at 32766.
  return choice == MenuChoice{menu->id, kMaxMenuItems} ? ChooseFromAllItems(*menu) : choice;
}

}  // namespace zq
