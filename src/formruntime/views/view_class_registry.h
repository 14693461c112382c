#pragma once

#include <functional>
#include <memory>

#include "formruntime/views/item_style.h"
#include "platform/graphics/geometry.h"
#include "platform/system/four_cc.h"

namespace zq {
struct Window;
}  // namespace zq

// Kinds of item and of view, each with what makes a new, not yet attached object of it.

namespace zq::views {

class DialogItem;
class DialogView;

using ItemMaker = std::function<std::unique_ptr<DialogItem>()>;
using ViewMaker = std::function<std::unique_ptr<DialogView>()>;

// Makes the table of item kinds, with the kinds that the views know, unless it is there already.
// The calls below make it on first use.
void InitDialogClassRegistries();
// Drops the table with the kinds that were registered since.
void DisposeItemClassRegistry();

// A kind nobody knows makes nothing.
std::unique_ptr<DialogItem> CreateItemOfClass(FourCC kind);
// A view attached to the window; nothing when the kind is unknown or the view's items could not
// be loaded.
std::unique_ptr<DialogView> CreateViewOfClass(FourCC kind, Window* window);
// Makes an item of the kind at the end of the view's items: its number, or 0 when none was made.
int AddViewItemOfKind(DialogView& view, FourCC kind, Rect rect, bool enabled,
                      std::string_view title, const ItemStyle* style);
// A kind that is there already keeps its maker.
void RegisterItemClass(FourCC kind, ItemMaker maker);

}  // namespace zq::views
