#pragma once

#include <cstdint>

namespace zq {

// A pixel of a 32-bit bitmap: 0x00RRGGBB. The top byte is always zero.
using Pixel = uint32_t;

// 16 bits a channel.
struct RGBColor {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;

  static constexpr RGBColor Grey(uint16_t level) { return {level, level, level}; }
  static constexpr RGBColor FromPixel(Pixel pixel) {
    return {uint16_t((pixel >> 16 & 0xFF) * 0x101), uint16_t((pixel >> 8 & 0xFF) * 0x101),
            uint16_t((pixel & 0xFF) * 0x101)};
  }

  constexpr bool operator==(const RGBColor&) const = default;
  constexpr Pixel ToPixel() const { return Pixel(red >> 8) << 16 | (green & 0xFF00) | blue >> 8; }
  constexpr bool IsGrey() const { return red == green && green == blue; }
};

inline constexpr RGBColor kBlackRGB = RGBColor::Grey(0);
inline constexpr RGBColor kWhiteRGB = RGBColor::Grey(0xFFFF);
inline constexpr Pixel kBlackPixel = 0x000000;
inline constexpr Pixel kWhitePixel = 0xFFFFFF;

constexpr RGBColor AverageRGB(RGBColor a, RGBColor b) {
  return {uint16_t((a.red + b.red) >> 1), uint16_t((a.green + b.green) >> 1),
          uint16_t((a.blue + b.blue) >> 1)};
}

// The eight colours of TbxForeColor and TbxBackColor, by the numbers that pictures store.
enum class ClassicColour : int32_t {
  kBlack = 33,
  kWhite = 30,
  kRed = 205,
  kGreen = 341,
  kBlue = 409,
  kCyan = 273,
  kMagenta = 137,
  kYellow = 69,
};
RGBColor ClassicColourToRGB(ClassicColour colour);  // black for any other number

// The colour scheme of windows, menus and controls.
enum class SystemColour : int16_t {
  kScrollBar = 0,
  kDesktop = 1,
  kActiveTitle = 2,
  kInactiveTitle = 3,
  kMenu = 4,
  kWindow = 5,
  kWindowFrame = 6,
  kMenuText = 7,
  kWindowText = 8,
  kActiveTitleText = 9,
  kActiveBorder = 10,
  kInactiveBorder = 11,
  kWorkspace = 12,
  kHighlight = 13,
  kHighlightText = 14,
  kButtonFace = 15,
  kButtonShadow = 16,
  kGreyText = 17,
  kButtonText = 18,
  kInactiveTitleText = 19,
  kButtonHighlight = 20,
  kButtonDarkShadow = 21,
  kButtonLight = 22,
  kInfoText = 23,
  kInfoBackground = 24,
};
RGBColor TbxGetSystemColour(SystemColour which);  // black for any other number

}  // namespace zq
