#include "chart/view/module_colours.h"

#include <array>

#include "chart/module/chart_globals.h"
#include "platform/graphics/port.h"

namespace zq {
namespace {

struct ClassicEntry {
  int32_t number;
  RGBColor rgb;
};
// The module's own components of the classic colours, not the layer's pure ones.
constexpr std::array<ClassicEntry, 8> kClassicColours = {{
    {33, {0, 0, 0}},
    {30, {65535, 65535, 65535}},
    {205, {56683, 2242, 1698}},
    {341, {0, 32768, 4528}},
    {409, {0, 0, 54272}},
    {273, {577, 43860, 60159}},
    {137, {62167, 2134, 34028}},
    {69, {64512, 62333, 1327}},
}};
constexpr int32_t kClassicBlack = 33;

bool DrawsInColour() { return gChart == nullptr || gChart->hasColour; }

}  // namespace

int32_t RgbToClassicColour(const RGBColor& colour) {
  for (const ClassicEntry& entry : kClassicColours)
    if (entry.rgb == colour) return entry.number;
  return 0;
}

RGBColor ClassicColourToRgb(int32_t number) {
  for (const ClassicEntry& entry : kClassicColours)
    if (entry.number == number) return entry.rgb;
  return kBlackRGB;
}

PackedColour ClassicColourToPacked(int32_t number) {
  return RgbColorToPacked(ClassicColourToRgb(number));
}

int32_t PackedToClassicColour(PackedColour colour) {
  for (const ClassicEntry& entry : kClassicColours)
    if (RgbColorToPacked(entry.rgb) == colour) return entry.number;
  return 0;
}

RGBColor ColorRefToRgb(uint32_t colorRef) {
  return {uint16_t((colorRef & 0xFF) * 257), uint16_t((colorRef >> 8 & 0xFF) * 257),
          uint16_t((colorRef >> 16 & 0xFF) * 257)};
}

void SetForeColourRgb(const RGBColor& colour) {
  if (DrawsInColour()) {
    TbxRGBForeColor(colour);
    return;
  }
  const int32_t number = RgbToClassicColour(colour);
  TbxForeColor(ClassicColour(number != 0 ? number : kClassicBlack));
}

// A packed colour keeps only the high bytes of the components, so without colour drawing it is
// matched against the packed classic colours.
void SetChartForeColour(PackedColour colour) {
  if (DrawsInColour()) {
    TbxRGBForeColor(PackedRgbToRgbColor(colour));
    return;
  }
  const int32_t number = PackedToClassicColour(colour);
  TbxForeColor(ClassicColour(number != 0 ? number : kClassicBlack));
}

void SetForeColourBlack() { SetForeColourRgb(kBlackRGB); }

RGBColor GetForeColourRgb() {
  const RGBColor colour = TbxGetForeColor();
  if (DrawsInColour()) return colour;
  // The port holds one of the layer's classic colours: the module's components for it.
  for (const ClassicEntry& entry : kClassicColours)
    if (ClassicColourToRGB(ClassicColour(entry.number)) == colour) return entry.rgb;
  return kBlackRGB;
}

PackedColour GetForeColourPacked() { return RgbColorToPacked(GetForeColourRgb()); }

}  // namespace zq
