/*
 * Splits an image reference into an icon id or a picture handle, and measures and draws whichever
 * of the two came out.
 */
#include "forms/lists/icon_ref.h"

#include "foundation/resources/resource_manager.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/port_guards.h"
#include "shell/appearance/icon_drawing.h"

namespace zq {
namespace {

enum IconSource : uint32_t { kColourIcon = 0, kLayerPicture = 1, kStructurePicture = 2 };

}  // namespace

DecodedIconRef DecodeIconRef(IconRef icon) {
  // Keeps the low word as a signed id. 0x0001008E, for instance, has 1 in its high word and so
  // asks for picture 142 of the layer's chain.
  const auto id = static_cast<int16_t>(icon);
  switch (icon >> 16) {
    case kColourIcon: return {.iconId = id};
    case kLayerPicture: return {.picture = TbxGetPicture(id)};
    case kStructurePicture: return {.picture = GetResource("PICT"_cc, id)};
    // An unknown high word yields neither image, so nothing is drawn and the size is (0, 0).
    default: return {};
  }
}

Point GetIconRefSize(IconRef icon) {
  const auto [iconId, picture] = DecodeIconRef(icon);
  const ColourIcon* image = iconId ? GetCachedIcon(iconId) : nullptr;
  const Rect bounds = image ? image->Bounds() : PictureFrame(picture);
  return bounds.IsEmpty() ? Point{} : Point{bounds.Width(), bounds.Height()};
}

void DrawIconRef(IconRef icon, Point topLeft, bool active) {
  const ScopedColours blackOnWhite(PortColours{});
  const auto [iconId, picture] = DecodeIconRef(icon);
  if (picture) return TbxDrawPicture(picture, PictureFrame(picture).MovedTo(topLeft));
  if (!iconId) return;
  const auto plot = active ? PlotColourIcon : PlotColourIconDisabled;
  plot(Rect::FromSize(topLeft, kIconSize, kIconSize), GetCachedIcon(iconId));
}

}  // namespace zq
