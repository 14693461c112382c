#pragma once

#include "formruntime/views/resource_item.h"

// An icon from the resources: the colour one of its number, or else the black-and-white one.

namespace zq::views {

class IconItem : public ResourceItem {
 public:
  IconItem() { kind_ = "ICON"_cc; }
  void DrawContent() override;
};

}  // namespace zq::views
