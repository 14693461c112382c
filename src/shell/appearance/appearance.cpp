/*
 * Answers which look the stored preference asks for, and converts and resets the colours of the
 * current port. SavePortColours and RestorePortColours belong in pairs around a piece of drawing.
 * Both change the port only while LookColours() says 3D, so that must not switch between the two
 * calls.
 */
#include "shell/appearance/appearance.h"

namespace zq {
namespace {

constexpr uint8_t kBlackAndWhitePreference = 0;
constexpr uint8_t kFirst3DPreference = 2;
constexpr uint8_t kSecond3DPreference = 3;

// By StandardColour.
constexpr uint32_t kStandardColours[] = {0x000000, 0x404040, 0xC0C0C0, 0xFFFFFF,
                                         0x000000, 0x808080, 0xFFFFFF};

}  // namespace

bool Use3DLook() {
  const uint8_t preference = gLookPreference.value_or(kAutomaticLookPreference);
  return preference == kFirst3DPreference || preference == kSecond3DPreference ||
         preference == kAutomaticLookPreference;
}

// With no preference the optional is empty and compares unequal to 0, so colour is preferred then
// too.
bool ColourLookPreferred() { return gLookPreference != kBlackAndWhitePreference; }

uint32_t GetStandardColour(StandardColour which) {
  return kStandardColours[static_cast<int>(which)];
}

RGBColor LongToRGBBytes(uint32_t value) {
  // FromPixel takes the lowest byte as blue, so red and blue change places: 0x0000FF reads as full
  // blue and comes out as full red.
  const RGBColor reversed = RGBColor::FromPixel(value);
  return {reversed.blue, reversed.green, reversed.red};
}

void SetForeColourFromLong(uint32_t value) { TbxRGBForeColor(LongToRGBBytes(value)); }
void SetBackColourFromLong(uint32_t value) { TbxRGBBackColor(LongToRGBBytes(value)); }

PortColours SavePortColours() {
  PortColours& colours = TbxGetPort()->colours;
  return LookColours().threeD ? std::exchange(colours, {}) : colours;
}

void RestorePortColours(const PortColours& saved) {
  if (LookColours().threeD) TbxGetPort()->colours = saved;
}

void RestorePenAndColours() {
  TbxPenNormal();
  TbxBackPat(kWhitePattern);
  TbxGetPort()->colours = {};
}

}  // namespace zq
