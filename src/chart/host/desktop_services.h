#pragma once

#include <cstdint>
#include <string>


// What the module takes from the desktop rather than from its host: the font its menus are drawn
// in. (The desktop's colours are the layer's TbxGetSystemColour.)

namespace zq {

// Whether the desktop draws bands, boxes and menus in the raised look (true here).
bool IsNewShell();

// The font of the desktop's menus: its name and the point size for its pixel height.
std::string GetGuiFontName();
int16_t GetGuiFontSize();
// The size in points that the menus use for a font `height` pixels high.
int16_t MenuFontSizeForHeight(int height);

}  // namespace zq
