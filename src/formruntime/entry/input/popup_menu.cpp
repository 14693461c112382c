/*
 * Builds a menu from the elements of an array or from numbered variables, tracks it at the
 * object's top left corner, and stores the number of the chosen item. The menu exists only for the
 * length of one call, and nothing is stored when no item is chosen.
 */
#include <algorithm>

#include "formruntime/entry/input/entry_text.h"
#include "formruntime/entry/input/object_clicks.h"
#include "forms/bound_variable.h"
#include "forms/controls/scrollable_area.h"
#include "forms/drawing/form_offset.h"
#include "platform/graphics/port.h"
#include "platform/ui/menus.h"
#include "shell/appearance/long_menus.h"

namespace zq {
namespace {

constexpr int kPopupMenuId = 990;
constexpr int kMaxPopupItems = 255;
// Of the name that numbered variables share.
constexpr size_t kMaxNumberedNameLength = 8;

}  // namespace

bool TrackPopupMenu(const VariableObjectRecord& object) {
  TypedValue value = FindBoundVariable(object).value;
  ValueArray* array = value.AsArray();
  if (!array && object.varName.size() > kMaxNumberedNameLength) return false;
  // An undefined value is read as 0, which stands for no selected row.
  const AreaRows rows = GetAreaRows(object, value.IsUndefined() ? TypedValue::Real(0) : value);
  const int count = std::min(rows.count, kMaxPopupItems);
  if (count <= 0) return false;

  Menu* menu = TbxNewMenu(kPopupMenuId, {});
  for (int item = 1; item <= count; ++item) {
    const Str255 text =
        EntryTextOf(array ? array->Get(item) : FindNumberedVariable(object, item), object);
    // An empty value becomes a space, so that it still has an item and the numbers stay in step
    // with the rows.
    menu->items.push_back(
        {.text = text.empty() ? " " : text.ToString(), .face = object.style.face});
  }
  TbxInsertMenu(menu, kAsSubmenu);
  const Point corner = TbxLocalToGlobal(ToWindowRect(object.rect).TopLeft());
  const MenuChoice choice =
      PopUpMenuSelectLong(menu, corner.v, corner.h, std::clamp(rows.selected, 0, count),
                          object.style.size, object.style.font);
  TbxDeleteMenu(kPopupMenuId);
  TbxDisposeMenu(menu);
  if (!choice) return false;

  // An array keeps its elements and only its current index changes; otherwise the object's
  // variable itself takes the number.
  if (array) {
    array->current = int16_t(choice.item);
  } else {
    value = TypedValue::Real(choice.item);
  }
  SetBoundVariable(object, std::move(value));
  return true;
}

}  // namespace zq
