#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/graphics/geometry.h"

// What the module takes from the desktop rather than from its host: the font its menus are drawn
// in, and the hook that makes an area's band of menus behave as a menu bar while one of its menus
// is open. (The desktop's colours are the layer's TbxGetSystemColour.)

namespace zq {

class Port;

// Whether the desktop draws bands, boxes and menus in the raised look (true here).
bool IsNewShell();

// The font of the desktop's menus: its name and the point size for its pixel height.
std::string GetGuiFontName();
int16_t GetGuiFontSize();
// The size in points that the menus use for a font `height` pixels high.
int16_t MenuFontSizeForHeight(int height);

// While a band's menu is open: the window the band is drawn in, the band and the open title, all
// in global coordinates. A move of the mouse onto another title of the band closes the menu; the
// band then opens the menu under the mouse. Only one band menu is open at a time.
void InstallMenuTrackingHook(const Port* window, const Rect& band, const Rect& openTitle);
void RemoveMenuTrackingHook();
// The hook itself: true (close the open menu) when the mouse lies in the band, outside the open
// title, over the band's window; the point is kept for SlidToBandPoint.
bool MenuTrackingHookProc(Point global);
// Where the mouse was when the hook last closed a menu, since it was installed.
std::optional<Point> SlidToBandPoint();

}  // namespace zq
