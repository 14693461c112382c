/*
 * Asks for the look at each call, so a change of look takes effect at the next clearing.
 */
#include "foundation/drawing/backgrounds.h"

#include "foundation/drawing/colours.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/look_colours.h"

namespace zq {
namespace {

void EraseToFaceColour(const Region& region) {
  // Erasing paints with the background colour, hence the set before and the reset after.
  SetSystemFaceColours();
  TbxEraseRgn(region);
  ResetColors();
}

}  // namespace

void EraseRectGuarded(const Rect& rect) {
  LookColours().threeD ? EraseToFaceColour(rect) : TbxEraseRect(rect);
}

void FillRectGuarded(const Region& region) {
  LookColours().threeD ? EraseToFaceColour(region) : TbxFillRgn(region, kLightGrayPattern);
}

}  // namespace zq
