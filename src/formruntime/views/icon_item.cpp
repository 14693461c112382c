/*
 * Draws the item's icon on light grey with black; an item without a resource number draws nothing.
 */
#include "formruntime/views/icon_item.h"

#include "formruntime/views/view_look.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/port_guards.h"
#include "platform/resources/resources.h"

namespace zq::views {

void IconItem::DrawContent() {
  if (!resourceNumber_) return;
  // Declared ahead of the colour calls so that the port's own colours return afterwards.
  const ScopedColours colours;
  TbxRGBBackColor(kLightGreyRGB);
  TbxRGBForeColor(kBlackRGB);
  if (const std::unique_ptr<ColourIcon> icon = TbxGetCIcon(*resourceNumber_)) {
    TbxPlotCIcon(rect_, *icon);
  } else if (const RawHandle plain = TbxGetIcon(*resourceNumber_)) {
    TbxPlotIcon(rect_, plain);
  }
}

}  // namespace zq::views
