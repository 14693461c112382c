#pragma once

#include <optional>

#include "formruntime/views/dialog_item.h"

// An item that shows a resource by its number: an icon or a picture. One made by kind shows
// nothing until it is given a number.

namespace zq::views {

class ResourceItem : public DialogItem {
 public:
  void SetResourceNumber(int16_t number) {
    resourceNumber_ = number;
    Invalidate();
  }
  std::optional<int16_t> ResourceNumber() const { return resourceNumber_; }

 protected:
  std::optional<int16_t> resourceNumber_;
};

}  // namespace zq::views
