/*
 * Keeps the program's menus, builds them from resources or item strings, and finds the item that a
 * command key stands for. One state owns the menus, while the bar in force holds only references
 * that are looked up afresh at each use. A menu must therefore be created and then inserted before
 * a search by id or key can find it. Items are numbered from 1, and the item getters and setters
 * go through one bounds check, so a wrong number changes nothing.
 */
#include "platform/ui/menus.h"

#include <memory>

#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"
#include "platform/text/text_services.h"
#include "platform/ui/internal/layer.h"
#include "platform/ui/internal/menu_panel.h"

namespace zq {
namespace {

// Items past the last bit of the stored flags are always enabled.
constexpr int kEnableFlagCount = 32;

struct MenuState {
  // The registry of ids may be gone when static objects are destroyed, so this never is.
  std::vector<std::unique_ptr<Menu>> all;
  MenuBar inForce;
};

MenuState& Menus() {
  static MenuState* const state = new MenuState;
  return *state;
}

template <class MenuType>
auto* FindItem(MenuType* menu, int item) {
  // A null menu counts no items and so fails the range test. The pointer goes into the vector and
  // is lost when items are added or deleted.
  return item >= 1 && item <= TbxCountMItems(menu) ? &menu->items[item - 1] : nullptr;
}

std::vector<Menu*> Resolve(const std::vector<ObjectId>& references) {
  std::vector<Menu*> menus;
  for (const ObjectId reference : references) {
    if (Menu* menu = FindById<Menu>(reference)) menus.push_back(menu);
  }
  return menus;
}

// Capitals only; any other letter gives 0, which adds no face.
uint8_t FaceOfLetter(char letter) {
  return letter == 'B'   ? kFaceBold
         : letter == 'I' ? kFaceItalic
         : letter == 'U' ? kFaceUnderline
                         : 0;
}

// "Save/S" gives the text "Save" and the key 'S', and "<B<I" adds up both faces. A code at the
// very end has no argument and stays as text, so "A/" reads "A/"; '(' needs none and works
// anywhere.
MenuItem ParseItem(std::string_view source) {
  MenuItem item;
  for (size_t i = 0; i < source.size(); ++i) {
    const char code = source[i];
    const bool hasArgument = i + 1 < source.size();
    if (code == '(') {
      item.enabled = false;
    } else if (code == '/' && hasArgument) {
      item.key = source[++i];
    } else if (code == '!' && hasArgument) {
      // Through uint8_t, so that a mark from 0x80 up does not turn negative in the int.
      item.mark = uint8_t(source[++i]);
    } else if (code == '<' && hasArgument) {
      item.face |= FaceOfLetter(source[++i]);
    } else {
      item.text += code;
    }
  }
  return item;
}

// 'MENU': id, 8 spare bytes, enable flags (bit 0 the menu, bit n item n), title; then for each item
// its text, icon, key, mark and face; then a zero.
bool DecodeMenu(ByteSpan bytes, Menu& menu) {
  ByteReader reader(bytes, kNativeOrder);
  menu.id = reader.I16();
  reader.Skip(8);
  const uint32_t flags = reader.U32();
  menu.enabled = flags & 1;
  menu.title = reader.PText();
  // An empty text ends the list, which is why an item cannot have one.
  for (std::string_view text = reader.PText(); !text.empty(); text = reader.PText()) {
    MenuItem& item = menu.items.emplace_back(MenuItem{std::string(text)});
    reader.Skip(1);
    item.key = char(reader.U8());
    item.mark = reader.U8();
    item.face = reader.U8();
    // The item is already in the vector, so size() is its number: flags of 0xFFFFFFFB disable item
    // 2 alone. The count is tested first because a shift by 32 bits would be undefined.
    item.enabled = menu.items.size() >= kEnableFlagCount || (flags >> menu.items.size() & 1);
  }
  return reader.Ok();
}

void SetEnabled(Menu* menu, int item, bool enabled) {
  if (menu && item == 0) menu->enabled = enabled;
  if (MenuItem* found = FindItem(menu, item)) found->enabled = enabled;
}

// Both keys go through the capitals table, so 'q' finds 'Q'. A disabled match is passed over, and
// a later item with the same key may answer.
MenuChoice FindKey(const Menu& menu, char key) {
  const ByteTable& capitals = UpperCaseTable(Diacritics::kKeep);
  for (int item = 1; item <= TbxCountMItems(&menu); ++item) {
    const bool matches = capitals[uint8_t(menu.items[item - 1].key)] == capitals[uint8_t(key)];
    if (matches && IsMenuItemEnabled(&menu, item)) return {menu.id, item};
  }
  return {};
}

}  // namespace

void layer::DisposeAllMenus() {
  // This destroys the menus and empties the bar's lists; only then is the bar drawn anew.
  Menus() = {};
  TbxInitMenus();
}

Menu* TbxNewMenu(int id, std::string_view title) {
  // Each menu has its own allocation, so the pointer stays good as the vector grows. Duplicate ids
  // are not refused.
  Menu* menu = Menus().all.emplace_back(std::make_unique<Menu>()).get();
  menu->id = id;
  menu->title = title;
  return menu;
}

// The menu is created first and filled in place, and decoding replaces `id` with the one stored in
// the resource. A failed decoding disposes of it again, so no half-built menu is left behind.
Menu* TbxGetMenu(int id) {
  Menu* menu = TbxNewMenu(id, {});
  if (DecodeMenu(TbxGetResource("MENU"_cc, id).Span(), *menu)) return menu;
  TbxDisposeMenu(menu);
  return nullptr;
}

void TbxDisposeMenu(Menu* menu) {
  std::erase_if(Menus().all, [&](const auto& owned) { return owned.get() == menu; });
}

void TbxCalcMenuSize(Menu* menu) {
  if (menu) menu->size = layer::MenuPanel::Measure(*menu);
}

void TbxAppendMenu(Menu* menu, std::string_view items) {
  while (menu && !items.empty()) {
    // Without a separator find_first_of gives npos, and substr takes all the rest.
    const std::string_view source = items.substr(0, items.find_first_of(";\r"));
    if (!source.empty()) menu->items.push_back(ParseItem(source));
    // The last item has no separator after it, so size + 1 could pass the end, which remove_prefix
    // does not allow. Empty items are skipped: "A;;B" adds two.
    items.remove_prefix(std::min(source.size() + 1, items.size()));
  }
}

void TbxAddResMenu(Menu* menu, FourCC type) {
  if (!menu) return;
  std::vector<std::string> names;
  // For fonts the names come on top of those of the resources, which the loop below still adds.
  if (type == "FONT"_cc) {
    for (const std::string_view name : ListFontNames()) names.emplace_back(name);
  }
  for (int index = 1, count = TbxCountResources(type); index <= count; ++index) {
    names.push_back(TbxGetResInfo(TbxGetIndResource(type, index)).name.ToString());
  }
  std::erase(names, "");
  // Only the new names are sorted; items already in the menu stay ahead of them. The names are not
  // parsed, so a '/' in one remains text.
  std::sort(names.begin(), names.end(),
            [](const auto& a, const auto& b) { return TbxCompareText(a, b) < 0; });
  for (std::string& name : names) menu->items.push_back({std::move(name)});
}

int TbxCountMItems(const Menu* menu) { return menu ? int(menu->items.size()) : 0; }

void TbxDeleteMenuItem(Menu* menu, int item) {
  if (FindItem(menu, item)) menu->items.erase(menu->items.begin() + item - 1);
}

std::string TbxGetMenuItemText(const Menu* menu, int item) {
  const MenuItem* found = FindItem(menu, item);
  return found ? found->text : "";
}

void TbxSetMenuItemText(Menu* menu, int item, std::string_view text) {
  if (MenuItem* found = FindItem(menu, item)) found->text = text;
}

char TbxGetItemCmd(const Menu* menu, int item) {
  const MenuItem* found = FindItem(menu, item);
  return found ? found->key : 0;
}

void TbxSetItemCmd(Menu* menu, int item, char key) {
  if (MenuItem* found = FindItem(menu, item)) found->key = key;
}

int TbxGetItemMark(const Menu* menu, int item) {
  const MenuItem* found = FindItem(menu, item);
  return found ? found->mark : 0;
}

void TbxSetItemMark(Menu* menu, int item, int mark) {
  if (MenuItem* found = FindItem(menu, item)) found->mark = mark;
}

void TbxCheckItem(Menu* menu, int item, bool checked) {
  TbxSetItemMark(menu, item, checked ? kCheckMarkChar : 0);
}

void TbxEnableItem(Menu* menu, int item) { SetEnabled(menu, item, true); }
void TbxDisableItem(Menu* menu, int item) { SetEnabled(menu, item, false); }

bool IsMenuItemEnabled(const Menu* menu, int item) {
  if (!menu || !menu->enabled) return false;
  const MenuItem* found = FindItem(menu, item);
  // A separator is never enabled, whatever its flag says, and item 0 answers for the menu alone.
  return found ? found->enabled && !found->IsSeparator() : item == 0;
}

std::vector<Menu*> MenuBar::Menus() const { return Resolve(titled); }

void TbxInitMenus() {
  TbxClearMenuBar();
  layer::DrawMenuBar();
}

const MenuBar& TbxGetMenuBar() { return Menus().inForce; }
void TbxSetMenuBar(const MenuBar& bar) { Menus().inForce = bar; }
void TbxClearMenuBar() { Menus().inForce = {}; }

void TbxInsertMenu(Menu* menu, int beforeId) {
  if (!menu) return;
  MenuBar& bar = Menus().inForce;
  std::vector<ObjectId>& list = beforeId == kAsSubmenu ? bar.submenus : bar.titled;
  // Dead references go first, because the search below uses the result of FindById without a
  // check.
  std::erase_if(list, [](ObjectId reference) { return !FindById<Menu>(reference); });
  // A menu already in this list keeps its place.
  if (std::count(list.begin(), list.end(), menu->reference)) return;
  const auto place = std::find_if(list.begin(), list.end(), [&](ObjectId reference) {
    // Zero, a negative number or an unknown id matches nothing, so the menu goes to the end.
    return beforeId > 0 && FindById<Menu>(reference)->id == beforeId;
  });
  list.insert(place, menu->reference);
}

void TbxDeleteMenu(int id) {
  const Menu* menu = TbxGetMenuHandle(id);
  if (!menu) return;
  // Only the references go; the menu itself lives on and can be inserted again.
  std::erase(Menus().inForce.submenus, menu->reference);
  std::erase(Menus().inForce.titled, menu->reference);
}

Menu* TbxGetMenuHandle(int id) {
  // Submenus are searched first, so they win over a title with the same id. TbxMenuKey searches
  // the other way round.
  for (const auto* list : {&Menus().inForce.submenus, &Menus().inForce.titled}) {
    for (Menu* menu : Resolve(*list)) {
      if (menu->id == id) return menu;
    }
  }
  return nullptr;
}

MenuChoice TbxMenuKey(char character) {
  // Items without a key hold 0 and submenu items hold kSubmenuKey, so either character would match
  // items that are no commands.
  if (character == 0 || character == kSubmenuKey) return {};
  for (const auto* list : {&Menus().inForce.titled, &Menus().inForce.submenus}) {
    for (const Menu* menu : Resolve(*list)) {
      if (const MenuChoice choice = FindKey(*menu, character)) return choice;
    }
  }
  return {};
}

}  // namespace zq
