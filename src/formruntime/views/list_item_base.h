#pragma once

#include "formruntime/views/dialog_item.h"

// The focusable, framed base of the items that show a list. It draws nothing itself.

namespace zq::views {

class ListItemBase : public DialogItem {
 public:
  static constexpr FourCC kKind = "List"_cc;

  ListItemBase() {
    kind_ = kKind;
    focusable_ = true;
    frameStyle_ = FrameStyle::kThreeD;
  }
};

}  // namespace zq::views
