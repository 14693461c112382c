/*
 * Draws a cached icon, copies one of its planes and tests points against its mask. The holder
 * shares ownership of the icon, so a purge of the cache leaves it loaded, and without an icon each
 * method returns early with nothing done, an empty size or false.
 */
#include "shell/appearance/picture_holder.h"

#include "platform/graphics/copy_bits.h"
#include "platform/graphics/port.h"
#include "shell/appearance/icon_drawing.h"

namespace zq {

Point PictureHolder::GetPictureSize() const {
  return icon_ ? Point{icon_->Bounds().Width(), icon_->Bounds().Height()} : Point{};
}

void PictureHolder::DrawPictureInRect(const Rect& rect, PictureStyle style) const {
  if (!icon_) return;
  // The plot functions use only the top left corner of this rectangle.
  const Rect place = style.centred ? icon_->Bounds().CentredIn(rect) : rect;
  (style.inactive ? PlotColourIconDisabled : PlotColourIcon)(place, icon_.get());
}

void PictureHolder::CopyPictureBits(const Rect& rect, Plane plane) const {
  if (!icon_) return;
  const PixelBuffer& source = plane == Plane::kImage ? icon_->image : icon_->mask;
  TbxCopyBits(source.Bits(), TbxGetPort()->portBits, source.Bounds(), rect);
}

bool PictureHolder::PointInPicture(Point point, Point placement) const {
  const Point inside = point - placement;
  // Black in the mask means opaque. The bounds test comes first, so that GetPixel is asked only
  // about points within the mask.
  return icon_ && icon_->mask.Bounds().Contains(inside) &&
         icon_->mask.Bits().GetPixel(inside) == kBlackPixel;
}

}  // namespace zq
