/*
 * Draws the picture scaled to the item's rectangle and leaves the area untouched when there is no
 * resource number or the picture cannot be loaded.
 */
#include "formruntime/views/picture_item.h"

#include "formruntime/views/view_look.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/port_guards.h"

namespace zq::views {

void PictureItem::DrawContent() {
  if (!resourceNumber_) return;
  const ScopedColours colours;
  TbxRGBBackColor(kLightGreyRGB);
  TbxRGBForeColor(kBlackRGB);
  if (const PicHandle picture = TbxGetPicture(*resourceNumber_)) TbxDrawPicture(picture, rect_);
}

}  // namespace zq::views
