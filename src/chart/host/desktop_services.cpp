#include "chart/host/desktop_services.h"

#include <cmath>

#include "platform/graphics/font.h"

namespace zq {
namespace {

// The desktop's colours as 0xRRGGBB.
struct DesktopColourEntry {
  int index;
  uint32_t rgb;
};
constexpr DesktopColourEntry kDesktopColours[] = {
    {kDesktopMenu, 0xE8E8E8},       {kDesktopWindow, 0xFFFFFF},
    {kDesktopFrame, 0x808080},      {kDesktopButtonFace, 0xE0E0E0},
    {kDesktopGrayText, 0x909090},
};

// The pixel height of the desktop's menu font.
constexpr int kDesktopMenuFontHeight = 16;

constexpr uint16_t Spread(uint32_t byte) { return uint16_t((byte & 0xFF) * 257); }

}  // namespace

RGBColor GetSysColourRgb(int index) {
  for (const DesktopColourEntry& entry : kDesktopColours)
    if (entry.index == index) return {Spread(entry.rgb >> 16), Spread(entry.rgb >> 8), Spread(entry.rgb)};
  return {};
}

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
