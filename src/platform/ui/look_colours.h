#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/port.h"

namespace zq {

inline bool gThreeDLook = true;

// The colours of the 3D look, from the system's scheme.
inline RGBColor gWindowFrameRGB = TbxGetSystemColour(SystemColour::kWindowFrame);
inline RGBColor gButtonShadowRGB = TbxGetSystemColour(SystemColour::kButtonShadow);
inline RGBColor gButtonFaceRGB = TbxGetSystemColour(SystemColour::kButtonFace);
inline RGBColor gButtonTextRGB = TbxGetSystemColour(SystemColour::kButtonText);
inline RGBColor gButtonHighlightRGB = TbxGetSystemColour(SystemColour::kButtonHighlight);
inline RGBColor gGreyTextRGB = TbxGetSystemColour(SystemColour::kGreyText);
inline RGBColor gHighlightRGB = TbxGetSystemColour(SystemColour::kHighlight);
inline RGBColor gHighlightTextRGB = TbxGetSystemColour(SystemColour::kHighlightText);

void LoadSystemColours();
// While the 3D look is on, gives the current port a button's face and text colours.
void SetSystemFaceColours();

// Stands for the background in icons and pictures.
inline constexpr Pixel kKeyColour = 0xFF00FF;
// Gives such pixels the button face's colour, or white without the 3D look.
// Nothing here calls this: the hook that start-up installs replaces the key colour pixel by pixel.
void ReplaceKeyColour(const BitMap& bits, const Rect& area);

// Of the current port.
struct PortTextState {
  TextState text;
  PortColours colours;
  PenState pen;
};
PortTextState SavePortTextState();
void RestorePortTextState(const PortTextState& state);

}  // namespace zq
