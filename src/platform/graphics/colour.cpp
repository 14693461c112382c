/*
 * Looks up fixed colours by number, for pictures and for the parts of windows and controls. Both
 * lookups widen a 0x00RRGGBB pixel to 16 bits a channel through RGBColor::FromPixel, and both
 * answer black for a number they do not know.
 */
#include "platform/graphics/colour.h"

#include <iterator>

namespace zq {
namespace {

// By SystemColour.
constexpr Pixel kColourScheme[] = {
    0xEFEFEF, 0xA9B3BF, 0x2F66B0, 0x98A2AD, 0xF4F4F4,  // scroll bar ... menu
    0xFFFFFF, 0x303030, 0x000000, 0x000000, 0xFFFFFF,  // window ... active title text
    0xE0E0E0, 0xE0E0E0, 0xA9B3BF, 0x2F66B0, 0xFFFFFF,  // active border ... highlight text
    0xF0F0F0, 0x909090, 0x808080, 0x000000, 0xF0F0F0,  // button face ... inactive title text
    0xFFFFFF, 0x404040, 0xF7F7F7, 0x000000, 0xFFFFE1,  // button highlight ... info background
};

}  // namespace

RGBColor ClassicColourToRGB(ClassicColour colour) {
  switch (colour) {
    // Leaves the switch for the black below, as a number read from a picture that matches no case
    // does.
    case ClassicColour::kBlack: break;
    case ClassicColour::kWhite: return kWhiteRGB;
    case ClassicColour::kRed: return RGBColor::FromPixel(0xFF0000);
    case ClassicColour::kGreen: return RGBColor::FromPixel(0x00FF00);
    case ClassicColour::kBlue: return RGBColor::FromPixel(0x0000FF);
    case ClassicColour::kCyan: return RGBColor::FromPixel(0x00FFFF);
    case ClassicColour::kMagenta: return RGBColor::FromPixel(0xFF00FF);
    case ClassicColour::kYellow: return RGBColor::FromPixel(0xFFFF00);
  }
  return kBlackRGB;
}

RGBColor TbxGetSystemColour(SystemColour which) {
  // A negative number turns into a huge index here, so the one comparison below refuses it as
  // well. The table must keep the order of SystemColour.
  const auto index = static_cast<size_t>(which);
  return index < std::size(kColourScheme) ? RGBColor::FromPixel(kColourScheme[index]) : kBlackRGB;
}

}  // namespace zq
