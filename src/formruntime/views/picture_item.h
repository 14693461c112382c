#pragma once

#include "formruntime/views/resource_item.h"

// A picture from the resources, drawn into the item's rectangle.

namespace zq::views {

class PictureItem : public ResourceItem {
 public:
  PictureItem() { kind_ = "PICT"_cc; }
  void DrawContent() override;
};

}  // namespace zq::views
