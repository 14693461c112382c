#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/colour.h"

// What the module takes from the desktop rather than from its host: the colours of the desktop's
// own controls, and the font its menus are drawn in.

namespace zq {

// The desktop colours the module draws with, by their index.
enum DesktopColour : int {
  kDesktopMenu = 4,         // the face of menu bars and of the area's band
  kDesktopWindow = 5,       // the background of windows
  kDesktopFrame = 6,        // the frame lines of bands and boxes
  kDesktopButtonFace = 15,  // dialog buttons, and the grow box
  kDesktopGrayText = 17,    // titles of disabled menus
};
// The colour, each 8-bit component spread over 16 bits; black for an index without a colour.
RGBColor GetSysColourRgb(int index);

// Whether the desktop draws bands, boxes and menus in the raised look (true here).
bool IsNewShell();

// The font of the desktop's menus: its name and the point size for its pixel height.
std::string GetGuiFontName();
int16_t GetGuiFontSize();
// The size in points that the menus use for a font `height` pixels high.
int16_t MenuFontSizeForHeight(int height);

}  // namespace zq
