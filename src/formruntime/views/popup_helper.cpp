/*
 * Builds a pop-up menu from a string list, hangs submenus on the entries that match a marker, and
 * turns the user's choice into a typed result. Load comes first, then the Mark calls, since those
 * act only on submenus that Load has attached, and Track comes last. The format submenus are
 * filled only when Track needs them. Submenus are owned through submenus_, while the named menu
 * pointers merely point at them and serve Translate to tell which menu was chosen from.
 */
#include "formruntime/views/popup_helper.h"

#include <array>

#include "formruntime/views/command_menus.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/number_format.h"
#include "foundation/text/value_text.h"
#include "platform/graphics/font.h"
#include "platform/graphics/port.h"
#include "platform/ui/cursors.h"
#include "platform/ui/menus.h"

namespace zq::views {
namespace {

constexpr ResourceId kMarkerList = 658;
constexpr ResourceId kFormatTitles = 72;
constexpr ResourceId kMenuTexts = 852;
constexpr int kFormatMenuTitleItem = 32;
constexpr int kCommandMenusId = 249;
constexpr int kTypeMenuId = 248;
constexpr FourCC kNamedFormatType = "STZQ"_cc;
constexpr char kNamedFormatMark = '|';

struct SubmenuSource {
  int resource;  // 'MENU'
  // Hang writes this id into the entry that opens the submenu, and Translate compares it with the
  // chosen menu, so ids must differ within one pop-up.
  int id;        // the id it is given
};
constexpr SubmenuSource kFontSource{855, 4};
constexpr SubmenuSource kSizeSource{854, 3};
constexpr SubmenuSource kStyleSource{853, 2};
// Shares the number 852 with kMenuTexts, but this one names a menu and the other a string list.
constexpr SubmenuSource kMarkSource{852, 6};

// The built-in formats of each variant, in the order of the titles of list 72.
constexpr std::array<ResourceId, PopupHelper::kFormatVariants> kFormatLists{74, 73, 75, 148, 156};
// The lists of kFormatLists that the structure's named formats are offered ahead of.
constexpr std::array<ResourceId, 2> kListsAfterNamedFormats{74, 156};

// The layer hands out a menu of its own for each call, so the copy is the caller's already.
Menu* GetDetachedMenu(ResourceId id) { return TbxGetMenu(id); }

// An empty menu titled with the pop-up's format title.
Menu* NewTitledMenu(int16_t id) {
  return TbxNewMenu(id, GetIndexedString(kMenuTexts, kFormatMenuTitleItem));
}

Menu* CopyOfMenu(const SubmenuSource& source) {
  Menu* menu = GetDetachedMenu(source.resource);
  if (menu) menu->id = source.id;
  return menu;
}

// Appended as a plain item and then named, so that no character of the text acts as a command.
void AppendText(Menu* menu, std::string_view text) {
  TbxAppendMenu(menu, "a");
  TbxSetMenuItemText(menu, TbxCountMItems(menu), text);
}

}  // namespace

void DisposeSubmenu(Menu* menu) {
  // Takes the menu out of the menu list before it is freed, but only if the id still leads to this
  // very menu; another menu under the same id stays in place.
  if (TbxGetMenuHandle(menu->id) == menu) TbxDeleteMenu(menu->id);
  TbxDisposeMenu(menu);
}

PopupHelper::PopupHelper() : menu_(TbxNewMenu(kMenuId, "")) {}

PopupHelper::~PopupHelper() {
  submenus_.DisposeAllHandles();
  DisposeSubmenu(menu_);
}

void PopupHelper::Load(int16_t listId) {
  listId_ = listId;
  for (int entry = 1;; ++entry) {
    Str255 text = GetIndexedString(listId, entry);
    // The first empty string ends the list, so a blank entry would hide all that follow it.
    if (text.empty()) break;
    const SubmenuKind kind = FindSubmenuKind(text);
    if (kind == SubmenuKind::kNone) {
      AppendText(menu_, text);
      continue;
    }
    // Every string adds exactly one item, marker or not, so the entry number is also the item
    // number that AttachSubmenu hangs from.
    AppendText(menu_, text.View().substr(1));
    AttachSubmenu(kind, entry);
  }
  TbxCalcMenuSize(menu_);
}

SubmenuKind PopupHelper::FindSubmenuKind(std::string_view text) const {
  // The position in the marker list is the SubmenuKind value, so the order of the list and of the
  // enum must stay in step.
  for (int marker = 6; marker >= 1; --marker) {
    const Str255 wanted = GetIndexedString(kMarkerList, marker);
    if (!wanted.empty() && wanted == text) return static_cast<SubmenuKind>(marker);
  }
  return SubmenuKind::kNone;
}

Menu* PopupHelper::AttachSubmenu(SubmenuKind kind, int entry) {
  Menu* submenu = nullptr;
  switch (kind) {
    case SubmenuKind::kFont:
      if ((submenu = fontMenu_ = CopyOfMenu(kFontSource))) TbxAddResMenu(submenu, "FONT"_cc);
      break;
    case SubmenuKind::kSize: submenu = sizeMenu_ = CopyOfMenu(kSizeSource); break;
    case SubmenuKind::kStyle: submenu = styleMenu_ = CopyOfMenu(kStyleSource); break;
    case SubmenuKind::kMark: submenu = markMenu_ = CopyOfMenu(kMarkSource); break;
    case SubmenuKind::kCommands:
      submenu = structureMenus_ =
          BuildMenus(kCommandMenusId, [&](Menu* menu) { submenus_.Add(menu); });
      break;
    case SubmenuKind::kFormats:
      // Stays empty for now; PrepareTypeMenu adds its items when the pop-up is about to be shown.
      submenu = typeMenu_ = NewTitledMenu(kTypeMenuId);
      typeItem_ = static_cast<int16_t>(entry);
      break;
    case SubmenuKind::kNone: break;
  }
  // When the menu could not be made, the entry stays in the pop-up as a plain item.
  if (!submenu) return nullptr;
  Hang(submenu, menu_, entry);
  return submenu;
}

// The submenu becomes the helper's, and opens from that entry.
void PopupHelper::Hang(Menu* submenu, Menu* from, int entry) {
  submenus_.Add(submenu);
  TbxCalcMenuSize(submenu);
  // These two settings make the link: the command key says that the item has a submenu, and the
  // mark holds the id of the menu to open.
  TbxSetItemCmd(from, entry, kSubmenuKey);
  TbxSetItemMark(from, entry, submenu->id);
  TbxInsertMenu(submenu, kAsSubmenu);
}

void PopupHelper::PrepareTypeMenu() {
  // Runs once per helper, as a second pass would append the five variants again.
  if (!typeMenu_ || typeMenuFilled_) return;
  typeMenuFilled_ = true;
  for (int variant = 1; variant <= kFormatVariants; ++variant) {
    Menu* submenu = TbxNewMenu(kFormatMenuBase + variant, "a");
    // A placeholder that FillFormatMenu renames to the variant's title, so the item must exist
    // before that call.
    TbxAppendMenu(typeMenu_, "a");
    FillFormatMenu(variant, submenu, variant);
    Hang(submenu, typeMenu_, variant);
  }
  TbxCalcMenuSize(typeMenu_);
}

void PopupHelper::FillFormatMenu(int entry, Menu* submenu, int variant) {
  TbxSetMenuItemText(typeMenu_, entry, GetIndexedString(kFormatTitles, variant));
  // Variants count from 1 and the array from 0: variant 1 reads list 74, variant 5 reads list 156.
  const ResourceId list = kFormatLists[variant - 1];
  if (std::ranges::find(kListsAfterNamedFormats, list) != kListsAfterNamedFormats.end()) {
    // The structure's named formats come first. Reading them leaves the resource unchanged.
    if (const RawHandle named = GetResource(kNamedFormatType, 0)) {
      // Locked because the span points straight into the resource's memory, which must not move
      // during decoding.
      LockResource(named);
      const auto formats = DecodeNamedFormats(named.Span());
      UnlockResource(named);
      MarkResourcePurgeable(named);
      // Data that cannot be decoded counts as no named formats, and the built-in ones are still
      // added below.
      for (const NamedFormat& format : formats.value_or(std::vector<NamedFormat>{})) {
        Str255 text;
        // The mark sets a named format apart from a built-in one and stays in the result: a format
        // named Price is listed and returned as |Price.
        text += kNamedFormatMark;
        text += format.name.View();
        AppendText(submenu, text);
      }
    }
  }
  for (int item = 1;; ++item) {
    const Str255 format = GetIndexedString(list, item);
    if (format.empty()) break;
    AppendText(submenu, format);
  }
}

void PopupHelper::MarkCurrentStyle(int code) {
  if (!styleMenu_ || code == -1) return;
  // Code 9 checks item 4, 10 checks item 2, 11 checks item 3, and any other code checks item 1.
  TbxCheckItem(styleMenu_, code == 9 ? 4 : code == 10 ? 2 : code == 11 ? 3 : 1, true);
}

void PopupHelper::MarkCurrentSize(int size) {
  // Kept even when there is no size menu or nothing to check, because Translate hands it to
  // gAskForFontSize as the current size.
  currentSize_ = static_cast<int16_t>(size);
  if (!sizeMenu_ || size <= 0) return;
  static constexpr std::array kListed{9, 10, 12, 14, 18, 24, 36};
  const auto listed = std::ranges::find(kListed, size);
  // Size 12 is at index 2 and checks item 3. A size that is not listed, such as 13, gives the end
  // of the array and so checks item 8, just after the seven sizes.
  TbxCheckItem(sizeMenu_, static_cast<int>(listed - kListed.begin()) + 1, true);
}

void PopupHelper::MarkCurrentFont(int fontNumber) {
  if (!fontMenu_ || fontNumber == -1) return;
  for (int item = TbxCountMItems(fontMenu_); item >= 1; --item) {
    // The menu holds names only, so each one is looked up until its number matches; an unknown
    // font leaves the menu unchecked.
    if (TbxGetFNum(TbxGetMenuItemText(fontMenu_, item)) == fontNumber) {
      TbxCheckItem(fontMenu_, item, true);
      return;
    }
  }
}

PopupResult PopupHelper::Track(Point local, PopupResultKind* resultKind) {
  PrepareTypeMenu();
  if (resultKind) *resultKind = PopupResultKind::kChoice;
  if (!menu_) return int32_t{0};
  // The menu must be in the menu list to pop up, and it stays there until the destructor's
  // DisposeSubmenu removes it.
  TbxInsertMenu(menu_, kAsSubmenu);
  const Point global = TbxLocalToGlobal(local);
  TbxSetCursor(kArrowCursor);
  const int32_t choice = TbxPopUpMenuSelect(menu_, global.v + 2, global.h + 2, 0).Packed();
  // A caller that passes no kind gets the packed menu and item as they are, even for a choice in a
  // submenu.
  if (!resultKind) return choice;
  return Translate(choice, *resultKind);
}

PopupResult PopupHelper::Translate(int32_t choice, PopupResultKind& kind) const {
  const MenuChoice chosen = MenuChoice::FromPacked(choice);
  const auto chosenIn = [&](const Menu* menu) { return menu && chosen.menu == menu->id; };
  const auto itemText = [&](const Menu* menu) { return TbxGetMenuItemText(menu, chosen.item); };
  // Item 0 means that nothing was chosen; the kind stays kChoice, as Track set it.
  if (chosen.item == 0) return choice;
  if (chosenIn(fontMenu_)) {
    kind = PopupResultKind::kFont;
    return int32_t{TbxGetFNum(itemText(fontMenu_))};
  }
  if (chosenIn(sizeMenu_)) {
    int32_t size = TextToLong(itemText(sizeMenu_));
    // An item whose text gives no number leads to the prompt. A result of 0 or less, or no prompt
    // installed, is reported as kSizeCancelled.
    if (size == 0) size = gAskForFontSize ? gAskForFontSize(currentSize_) : 0;
    kind = size > 0 ? PopupResultKind::kSize : PopupResultKind::kSizeCancelled;
    return size;
  }
  if (chosenIn(markMenu_)) {
    kind = PopupResultKind::kMark;
    // The sign carries the present state: item 3 gives 3 when unmarked and -3 when marked.
    return TbxGetItemMark(markMenu_, chosen.item) != 0 ? -chosen.item : chosen.item;
  }
  if (chosenIn(styleMenu_)) {
    kind = PopupResultKind::kStyle;
    return int32_t{chosen.item};
  }
  if (chosenIn(typeMenu_) ||
      (chosen.menu > kFormatMenuBase && chosen.menu <= kFormatMenuBase + kFormatVariants)) {
    kind = PopupResultKind::kFormat;
    // The format submenus have no pointers of their own, so the chosen one is found by its id, 231
    // to 235.
    return Str255(itemText(TbxGetMenuHandle(chosen.menu)));
  }
  if (structureMenus_) {
    // Without a positive command number the packed choice is returned and the kind stays kChoice.
    if (const int command = GetMenuItemCommand(structureMenus_, choice); command > 0) {
      kind = PopupResultKind::kCommand;
      return int32_t{command};
    }
  }
  return choice;
}

}  // namespace zq::views
