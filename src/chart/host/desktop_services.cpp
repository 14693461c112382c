#include "chart/host/desktop_services.h"

#include <cmath>

#include "platform/graphics/font.h"

namespace zq {
namespace {

// The pixel height of the desktop's menu font.
constexpr int kDesktopMenuFontHeight = 16;


}  // namespace

bool IsNewShell() { return true; }

std::string GetGuiFontName() { return std::string(TbxGetFontName(kApplicationFont)); }

int16_t GetGuiFontSize() { return MenuFontSizeForHeight(kDesktopMenuFontHeight); }

int16_t MenuFontSizeForHeight(int height) {
  height = std::abs(height);
  if (height >= 8 && height <= 9) return int16_t(height - 2);
  if (height >= 10 && height <= 12) return int16_t(height - 3);
  if (height >= 13 && height <= 16) return int16_t(height - 4);
  if (height >= 17 && height <= 20) return int16_t(height - 5);
  if (height >= 21 && height <= 24) return int16_t(height - 6);
  return int16_t(std::lround(height * 4.0 / 7.0));
}

}  // namespace zq
