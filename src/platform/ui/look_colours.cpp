#include "platform/ui/look_colours.h"

namespace zq {

void LoadSystemColours() {
  using enum SystemColour;
  gWindowFrameRGB = TbxGetSystemColour(kWindowFrame);
  gButtonShadowRGB = TbxGetSystemColour(kButtonShadow);
  gButtonFaceRGB = TbxGetSystemColour(kButtonFace);
  gButtonTextRGB = TbxGetSystemColour(kButtonText);
  gButtonHighlightRGB = TbxGetSystemColour(kButtonHighlight);
  gGreyTextRGB = TbxGetSystemColour(kGreyText);
  gHighlightRGB = TbxGetSystemColour(kHighlight);
  gHighlightTextRGB = TbxGetSystemColour(kHighlightText);
}

void SetSystemFaceColours() {
  if (!gThreeDLook) return;
  TbxRGBBackColor(gButtonFaceRGB);
  TbxRGBForeColor(gButtonTextRGB);
}

void ReplaceKeyColour(const BitMap& bits, const Rect& area) {
  if (!bits.IsColour()) return;
  const Pixel background = gThreeDLook ? gButtonFaceRGB.ToPixel() : kWhitePixel;
  const Rect rect = area.Intersection(bits.bounds);
  for (int v = rect.top; v < rect.bottom; ++v) {
    Pixel* row = bits.PixelAddress({rect.left, v});
    std::replace(row, row + rect.Width(), kKeyColour, background);
  }
}

PortTextState SavePortTextState() {
  const Port& port = *TbxGetPort();
  return {port.text, port.colours, port.pen};
}

void RestorePortTextState(const PortTextState& state) {
  Port& port = *TbxGetPort();
  port.text = state.text;
  port.colours = state.colours;
  port.pen = state.pen;
}

}  // namespace zq
