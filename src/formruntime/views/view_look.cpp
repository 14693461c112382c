/*
 * Picks colours and draws frames and lines to suit the current look, restoring the port's colours
 * through ScopedColours wherever it sets them directly.
 */
#include "formruntime/views/view_look.h"

#include "forms/looks/controls_3d.h"
#include "forms/looks/look.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/look_colours.h"
#include "shell/appearance/appearance.h"

namespace zq::views {

RGBColor ViewBackgroundColour() { return Use3DLook() ? LookColours().buttonFace : kWhiteRGB; }

RGBColor GetLookBackColour() {
  const ScopedColours colours;
  // The look's colours can only be read back from the port, so they are applied, read and then
  // undone by the guard as the function returns.
  ApplyColors(-1, -2);
  return TbxGetBackColor();
}

void DrawSunkenFrame(const Rect& rect) {
  if (Use3DLook()) {
    DrawBevel(rect, LongToRGBBytes(GetStandardColour(StandardColour::kDarkGrey)), kWhiteRGB);
    return;
  }
  const ScopedColours colours;
  TbxRGBForeColor(kBlackRGB);
  TbxFrameRect(rect);
}

void DrawEtchedLine(Point from, Point to, Point lightOffset) {
  const ScopedColours colours;
  TbxRGBForeColor(kDarkGreyRGB);
  TbxMoveTo(from);
  TbxLineTo(to);
  // The light line is drawn when either condition holds, so a colour look gets it even without the
  // 3D look.
  if (!Use3DLook() && !ColourLookPreferred()) return;
  TbxRGBForeColor(kWhiteRGB);
  TbxMoveTo(from + lightOffset);
  TbxLineTo(to + lightOffset);
}

}  // namespace zq::views
