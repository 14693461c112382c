#include "formruntime/views/view_class_registry.h"

#include <unordered_map>

#include "formruntime/views/button_item.h"
#include "formruntime/views/dialog_view.h"
#include "formruntime/views/edit_text_item.h"
#include "formruntime/views/icon_item.h"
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
  return [=] { return std::make_unique<Item>(arguments...); };
}

std::unordered_map<FourCC, ItemMaker>& ItemClasses() {
  static std::unordered_map<FourCC, ItemMaker> classes{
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
      {SeparatorItem::kKind, Maker<SeparatorItem>()},
      {PixelItem::kKind, Maker<PixelItem>()},
  };
  return classes;
}

}  // namespace

std::unique_ptr<DialogItem> CreateItemOfClass(FourCC kind) {
  const auto found = ItemClasses().find(kind);
  return found == ItemClasses().end() ? nullptr : found->second();
}

std::unique_ptr<DialogView> CreateViewOfClass(FourCC kind) {
  return kind == DialogView::kKind ? std::make_unique<DialogView>() : nullptr;
}

void RegisterItemClass(FourCC kind, ItemMaker maker) {
  ItemClasses().emplace(kind, std::move(maker));
}

}  // namespace zq::views
