#pragma once

#include "platform/ui/menus.h"

namespace zq {

// TbxPopUpMenuSelect in the given font, for a menu of any length. One that has more items than a
// menu can number shows a last item that opens a list of them all.
MenuChoice PopUpMenuSelectLong(Menu* menu, int top, int left, int item, int size, int font);

}  // namespace zq
