#pragma once

#include "formruntime/views/dialog_item.h"

// An empty area that takes the focus, for the view's owner to use.

namespace zq::views {

class UserItem : public DialogItem {
 public:
  UserItem() {
    kind_ = "uItm"_cc;
    focusable_ = true;
  }
};

// A place for a pop-up menu, which draws nothing of its own.
class PopupMenuItem : public DialogItem {
 public:
  static constexpr FourCC kRegisteredKind = "PopM"_cc;
};

}  // namespace zq::views
