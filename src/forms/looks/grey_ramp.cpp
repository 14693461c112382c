/*
 * Turns an entry of the grey ramp into a colour, either the grey itself or a tint of a base
 * colour. ShadeOfColourNumber chooses between the two; for a tint, ShadeOfColour converts the base
 * to hue, saturation and lightness, swaps in the ramp's lightness and converts back. Channels are
 * 16 bits wide outside and fractions from 0 to 1 during the sums.
 */
#include "forms/looks/grey_ramp.h"

#include <algorithm>

#include "forms/looks/look.h"

namespace zq {
namespace {

constexpr double kFullScale = 65535;

uint16_t ToChannel(double fraction) {
  // Without the clamp, a rounding error just above 1 or below 0 would not fit the 16 bits.
  return uint16_t(std::clamp(fraction, 0.0, 1.0) * kFullScale);
}

double HueToComponent(double low, double high, double hue) {
  // One step is enough, since HSLToRGB shifts a hue by at most a third of a turn.
  if (hue < 0) hue += 1;
  if (hue > 1) hue -= 1;
  if (6 * hue < 1) return low + (high - low) * 6 * hue;
  if (2 * hue < 1) return high;
  if (3 * hue < 2) return low + (high - low) * (2.0 / 3 - hue) * 6;
  return low;
}

}  // namespace

RGBColor GreyScaleVariant(int entry) {
  constexpr int kBlueCast = 0x2222;
  RGBColor colour = RampGrey(entry);
  for (const int tinted : {2, 5, 8, 10, 12}) {
    if (entry == tinted) colour.blue += kBlueCast;
  }
  return colour;
}

HSLColor RGBToHSL(RGBColor colour) {
  // A grey has no range between its channels, and the divisions below would be by zero.
  if (colour.IsGrey()) return {0, 0, colour.red};
  const double red = colour.red / kFullScale;
  const double green = colour.green / kFullScale;
  const double blue = colour.blue / kFullScale;
  const auto [low, high] = std::minmax({red, green, blue});
  const double range = high - low;
  const double lightness = (high + low) / 2;
  // Hue in sixths of a turn, with red at 0, green at 2 and blue at 4. Red with a little blue comes
  // out negative, and adding 6 brings it back into the circle.
  const double sixths = high == blue    ? 4 + (red - green) / range
                        : high == green ? 2 + (blue - red) / range
                                        : (green - blue) / range;
  return {ToChannel((sixths < 0 ? sixths + 6 : sixths) / 6),
          ToChannel(range / (lightness <= 0.5 ? high + low : 2 - high - low)),
          ToChannel(lightness)};
}

RGBColor HSLToRGB(HSLColor colour) {
  if (colour.saturation == 0) return RGBColor::Grey(colour.lightness);
  const double hue = colour.hue / kFullScale;
  const double saturation = colour.saturation / kFullScale;
  const double lightness = colour.lightness / kFullScale;
  const double high = lightness <= 0.5 ? lightness * (1 + saturation)
                                       : lightness + saturation - lightness * saturation;
  const auto channel = [&](double turn) {
    // The low end mirrors the high one about the lightness: pure red has lightness 0.5 and
    // saturation 1, so high is 1 and low is 0.
    return ToChannel(HueToComponent(2 * lightness - high, high, hue + turn));
  };
  return {channel(1.0 / 3), channel(0), channel(-1.0 / 3)};
}

RGBColor ShadeOfColour(int entry, RGBColor base) {
  const RGBColor grey = RampGrey(entry);
  // Black and white entries stay pure whatever the base colour is.
  if (grey == kWhiteRGB || grey == kBlackRGB) return grey;
  HSLColor shade = RGBToHSL(base);
  // The entry indexes the ramp directly, so it must lie within it. A grey base has no saturation
  // and simply yields a grey of this lightness.
  shade.lightness = kLookGreyRamp[entry];
  return HSLToRGB(shade);
}

RGBColor ShadeOfColourNumber(int entry, int32_t colour) {
  // Numbers from kLookHighlightColour up to kLookTextColour name the look's own colours and are
  // not pixel values, so they get the plain ramp.
  const bool isOwn = colour <= kLookTextColour && colour >= kLookHighlightColour;
  return isOwn ? RampGrey(entry) : ShadeOfColour(entry, RGBColor::FromPixel(colour));
}

}  // namespace zq
