/*
 * Keeps a table from item kinds to functions that make the items, and builds items and views from
 * it. ItemClasses fills the table on first use, so lookups and registrations can come in any
 * order. CreateItemOfClass and CreateViewOfClass give the caller ownership of the new object,
 * while AddViewItemOfKind passes it on to the view.
 */
#include "formruntime/views/view_class_registry.h"

#include <unordered_map>

#include "formruntime/views/button_item.h"
#include "formruntime/views/dialog_view.h"
#include "formruntime/views/edit_text_item.h"
#include "formruntime/views/icon_item.h"
#include "formruntime/views/list_box_item.h"
#include "formruntime/views/list_item_base.h"
#include "formruntime/views/picture_item.h"
#include "formruntime/views/pixel_item.h"
#include "formruntime/views/scroll_bar_item.h"
#include "formruntime/views/separator_item.h"
#include "formruntime/views/shape_item.h"
#include "formruntime/views/static_text_item.h"
#include "formruntime/views/tree_list_item.h"
#include "formruntime/views/user_item.h"

namespace zq::views {
namespace {

template <class Item, class... Arguments>
ItemMaker Maker(Arguments... arguments) {
  // The arguments are captured by copy, so a maker stays usable after Maker has returned and can
  // be called any number of times.
  return [=] { return std::make_unique<Item>(arguments...); };
}

using ItemClassRegistry = std::unordered_map<FourCC, ItemMaker>;

std::unique_ptr<ItemClassRegistry> gItemClassRegistry;

ItemClassRegistry& ItemClasses() {
  InitDialogClassRegistries();
  return *gItemClassRegistry;
}

}  // namespace

void InitDialogClassRegistries() {
  if (gItemClassRegistry) return;
  // One class may serve several kinds: the line and rectangle kinds both make a ShapeItem and
  // differ in the argument stored with the maker.
  gItemClassRegistry = std::make_unique<ItemClassRegistry>(ItemClassRegistry{
      {"chck"_cc, Maker<CheckBoxItem>()},
      {"rdio"_cc, Maker<RadioButtonItem>()},
      {"push"_cc, Maker<PushButtonItem>()},
      {"sTxt"_cc, Maker<StaticTextItem>()},
      {EditTextItem::kKind, Maker<EditTextItem>()},
      {"PICT"_cc, Maker<PictureItem>()},
      {"ICON"_cc, Maker<IconItem>()},
      {ShapeItem::kLineKind, Maker<ShapeItem>(ShapeItem::Shape::kLine)},
      {ShapeItem::kRectKind, Maker<ShapeItem>(ShapeItem::Shape::kRect)},
      {PopupMenuItem::kRegisteredKind, Maker<PopupMenuItem>()},
      {"uItm"_cc, Maker<UserItem>()},
      {ScrollBarItem::kWideKind, Maker<ScrollBarItem>()},
      {ScrollBarItem::kTallKind, Maker<ScrollBarItem>()},
      {ListItemBase::kKind, Maker<ListItemBase>()},
      {TreeListItem::kKind, Maker<TreeListItem>()},
      {ListBoxItem::kRegisteredKind, Maker<ListBoxItem>()},
      {SeparatorItem::kKind, Maker<SeparatorItem>()},
      {PixelItem::kKind, Maker<PixelItem>()},
  });
}

// The next use builds the table again with the kinds listed above; kinds added through
// RegisterItemClass have to be registered anew.
void DisposeItemClassRegistry() { gItemClassRegistry.reset(); }

std::unique_ptr<DialogItem> CreateItemOfClass(FourCC kind) {
  const auto found = ItemClasses().find(kind);
  return found == ItemClasses().end() ? nullptr : found->second();
}

std::unique_ptr<DialogView> CreateViewOfClass(FourCC kind, Window* window) {
  if (!window || kind != DialogView::kKind) return nullptr;
  auto view = std::make_unique<DialogView>();
  return view->AttachWindow(window) == kNoErr ? std::move(view) : nullptr;
}

int AddViewItemOfKind(DialogView& view, FourCC kind, Rect rect, bool enabled,
                      std::string_view title, const ItemStyle* style) {
  std::unique_ptr<DialogItem> item = view.CreateItemOfKind(kind);
  if (!item) return 0;
  // Until Init succeeds the item belongs to this function, and an early return destroys it.
  // Afterwards the view owns it, so release must follow without deleting. The index counts from 0
  // and the result from 1: index 0 gives 1, which leaves 0 free for failure.
  const int index = item->Init(view, rect, enabled, title, style, -1);
  // An item whose Setup failed never reached the list.
  if (index < 0) return 0;
  item.release();
  return index + 1;
}

void RegisterItemClass(FourCC kind, ItemMaker maker) {
  // The built-in kinds are in the table before emplace runs, so registering "chck" again leaves
  // CheckBoxItem in place.
  ItemClasses().emplace(kind, std::move(maker));
}

}  // namespace zq::views
