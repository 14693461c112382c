/*
 * Plots icons unscaled, and for the disabled look first recolours a copy pixel by pixel.
 */
#include "shell/appearance/icon_drawing.h"

#include "platform/ui/look_colours.h"

namespace zq {
namespace {

constexpr Pixel kMidGrey = 0x808080;
constexpr Pixel kDarkestFaceGrey = 0xC0C0C0;
constexpr Pixel kLightestFaceGrey = 0xD0D0D0;

Pixel Disabled(Pixel pixel) {
  if (!RGBColor::FromPixel(pixel).IsGrey()) return kWhitePixel;
  // A grey has three equal bytes, so comparing whole pixels compares brightness: 0x404040 becomes
  // 0x808080, while 0xA0A0A0 falls between the ranges and turns white.
  if (pixel <= kMidGrey) return kMidGrey;
  const bool isFace = (pixel >= kDarkestFaceGrey && pixel <= kLightestFaceGrey) ||
                      pixel == LookColours().buttonFace.ToPixel();
  return isFace ? pixel : kWhitePixel;
}

}  // namespace

void PlotColourIcon(const Rect& rect, const ColourIcon* icon) {
  if (icon) TbxPlotCIcon(icon->Bounds().MovedTo(rect.TopLeft()), *icon);
}

void PlotColourIconDisabled(const Rect& rect, const ColourIcon* icon) {
  if (!icon) return;
  // The icon may be shared through the cache, so only a copy is recoloured.
  ColourIcon dimmed = *icon;
  dimmed.image.Recolour(Disabled);
  PlotColourIcon(rect, &dimmed);
}

}  // namespace zq
