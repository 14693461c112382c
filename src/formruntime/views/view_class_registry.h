#pragma once

#include <functional>
#include <memory>

#include "platform/system/four_cc.h"

// Kinds of item and of view, each with what makes a new, not yet attached object of it.

namespace zq::views {

class DialogItem;
class DialogView;

using ItemMaker = std::function<std::unique_ptr<DialogItem>()>;
using ViewMaker = std::function<std::unique_ptr<DialogView>()>;

// Filled on first use. A kind nobody knows makes nothing.
std::unique_ptr<DialogItem> CreateItemOfClass(FourCC kind);
std::unique_ptr<DialogView> CreateViewOfClass(FourCC kind);
// A kind that is there already keeps its maker.
void RegisterItemClass(FourCC kind, ItemMaker maker);

}  // namespace zq::views
