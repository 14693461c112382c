/*
 * Supplies the menu font's name and size and tracks the mouse while a band's menu is open.
 * Installing the hook stores the band's geometry in one module-wide record and registers the
 * procedure; the procedure notes the point at which the mouse reached another title, and the
 * caller reads it afterwards.
 */
#include "chart/host/desktop_services.h"

#include <cmath>

#include "platform/graphics/font.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

// The pixel height of the desktop's menu font.
constexpr int kDesktopMenuFontHeight = 16;

// The open band menu's hook: one for the whole module, since one band menu is open at a time.
struct MenuTrackingHook {
  const Port* window = nullptr;
  Rect band, openTitle;
  std::optional<Point> slidTo;
};
std::optional<MenuTrackingHook> gMenuTrackingHook;

}  // namespace

bool IsNewShell() { return true; }

std::string GetGuiFontName() { return std::string(TbxGetFontName(kApplicationFont)); }

int16_t GetGuiFontSize() { return MenuFontSizeForHeight(kDesktopMenuFontHeight); }

// The sign of the height is ignored. A height of 16 gives 12; outside 8 to 24 the size is four
// sevenths, so 28 gives 16.
int16_t MenuFontSizeForHeight(int height) {
  height = std::abs(height);
  if (height >= 8 && height <= 9) return int16_t(height - 2);
  if (height >= 10 && height <= 12) return int16_t(height - 3);
  if (height >= 13 && height <= 16) return int16_t(height - 4);
  if (height >= 17 && height <= 20) return int16_t(height - 5);
  if (height >= 21 && height <= 24) return int16_t(height - 6);
  return int16_t(std::lround(height * 4.0 / 7.0));
}

void InstallMenuTrackingHook(const Port* window, const Rect& band, const Rect& openTitle) {
  gMenuTrackingHook = MenuTrackingHook{window, band, openTitle, std::nullopt};
  TbxSetPopUpBandHook(PopUpBandHook{openTitle, MenuTrackingHookProc});
}

// The record itself is kept, so SlidToBandPoint still answers after removal, until the next
// install replaces it.
void RemoveMenuTrackingHook() { TbxSetPopUpBandHook(std::nullopt); }

bool MenuTrackingHookProc(Point global) {
  if (!gMenuTrackingHook) return false;
  MenuTrackingHook& hook = *gMenuTrackingHook;
  if (!hook.band.Contains(global) || hook.openTitle.Contains(global)) return false;
  const WindowHit hit = TbxFindWindow(global);
  // Without a window, any window under the mouse is accepted.
  if (hook.window && hit.window != hook.window) return false;
  hook.slidTo = global;
  return true;
}

std::optional<Point> SlidToBandPoint() {
  return gMenuTrackingHook ? gMenuTrackingHook->slidTo : std::nullopt;
}

}  // namespace zq
