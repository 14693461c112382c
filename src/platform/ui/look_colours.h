#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/port.h"

namespace zq {

// Read and written through LookColours().
//   threeD    the 3D look is on: faces, shadows and highlights are drawn in the colours below
//   the rest  the colours of the 3D look, from the system's scheme when LoadSystemColours last ran
//             (or when first reached)
struct LookColourState {
  bool threeD = true;
  RGBColor windowFrame;
  RGBColor buttonShadow;
  RGBColor buttonFace;
  RGBColor buttonText;
  RGBColor buttonHighlight;
  RGBColor greyText;
  RGBColor highlight;
  RGBColor highlightText;
};
LookColourState& LookColours();

// Takes the colours from the system's scheme again; the 3D look stays as it is.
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
