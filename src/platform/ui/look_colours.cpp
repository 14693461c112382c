/*
 * Holds the one shared set of 3D look colours and applies it to ports and bitmaps. The set is
 * filled from the system at first use and later just when LoadSystemColours is called, so a change
 * of scheme does not show before that.
 */
#include "platform/ui/look_colours.h"

namespace zq {

namespace {

void ReadSystemColours(LookColourState& state) {
  using enum SystemColour;
  state.windowFrame = TbxGetSystemColour(kWindowFrame);
  state.buttonShadow = TbxGetSystemColour(kButtonShadow);
  state.buttonFace = TbxGetSystemColour(kButtonFace);
  state.buttonText = TbxGetSystemColour(kButtonText);
  state.buttonHighlight = TbxGetSystemColour(kButtonHighlight);
  state.greyText = TbxGetSystemColour(kGreyText);
  state.highlight = TbxGetSystemColour(kHighlight);
  state.highlightText = TbxGetSystemColour(kHighlightText);
}

}  // namespace

LookColourState& LookColours() {
  static LookColourState state = [] {
    LookColourState made;
    ReadSystemColours(made);
    return made;
  }();
  return state;
}

void LoadSystemColours() { ReadSystemColours(LookColours()); }

void SetSystemFaceColours() {
  if (!LookColours().threeD) return;
  TbxRGBBackColor(LookColours().buttonFace);
  TbxRGBForeColor(LookColours().buttonText);
}

void ReplaceKeyColour(const BitMap& bits, const Rect& area) {
  if (!bits.IsColour()) return;
  const Pixel background = LookColours().threeD ? LookColours().buttonFace.ToPixel() : kWhitePixel;
  const Rect rect = area.Intersection(bits.bounds);
  // Works on whole rows in place, within the bitmap's bounds, and replaces exact matches of the
  // key colour; blended shades of it stay.
  for (int v = rect.top; v < rect.bottom; ++v) {
    Pixel* row = bits.PixelAddress({rect.left, v});
    std::replace(row, row + rect.Width(), kKeyColour, background);
  }
}

PortTextState SavePortTextState() {
  const Port& port = *TbxGetPort();
  return {port.text, port.colours, port.pen};
}

// Writes to the port that is current now, so the port that was saved must be selected again first.
void RestorePortTextState(const PortTextState& state) {
  Port& port = *TbxGetPort();
  port.text = state.text;
  port.colours = state.colours;
  port.pen = state.pen;
}

}  // namespace zq
